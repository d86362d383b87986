#include <windows.h>

#include "shell/win32/form1_win32.h"
#include "shell/win32/open_dialog_win32.h"
#include "common/program_folders.h"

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
  return form1.RunMessageLoop();
}
