#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "shell/win32/form1_win32.h"
#include "shell/win32/open_dialog_win32.h"
#include "common/program_folders.h"

namespace {

// The recordings named on the command line, as full paths, as a drop gives
// them; "--" before them is not one.
std::vector<std::u16string> Recordings() {
  std::vector<std::u16string> names;
  int count = 0;
  wchar_t** const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return names;
  const int first = count > 1 && std::wstring(arguments[1]) == L"--" ? 2 : 1;
  for (int i = first; i < count; ++i) {
    std::vector<wchar_t> path(32768);
    const DWORD length = GetFullPathNameW(arguments[i], static_cast<DWORD>(path.size()),
                                          path.data(), nullptr);
    if (length > 0 && length < path.size()) names.emplace_back(path.data(), path.data() + length);
  }
  LocalFree(arguments);
  return names;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
  OpenFileDialog commonDialog1;
  Form1 form1(instance, commonDialog1, ProgramFolders());
  if (form1.Handle() == nullptr) {
    MessageBoxW(nullptr, L"The window cannot be created.", L" Tarnwick", MB_ICONERROR);
    return 1;
  }
  commonDialog1.SetOwner(form1.Handle());
  form1.Show(showCommand);
  form1.CommandLine(Recordings());
  return form1.RunMessageLoop();
}
