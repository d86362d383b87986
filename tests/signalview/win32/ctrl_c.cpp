// Presses Ctrl+C in the console of a program while it works, as its user
// would:
//
//   ctrl_c COMMAND-LINE
//
// starts COMMAND-LINE in a new console that the two share, waits until the program has made its temporary file
// (signalview-*.tmp in the folder for temporary files), sends Ctrl+C to the
// console, and waits for the program's end. It prints the program's exit
// code and how many of its temporary files are left, as
// "exit 130, left 0".

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring TemporaryFiles() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  folder.resize(GetTempPathW(MAX_PATH + 1, folder.data()));
  return folder + L"signalview-*.tmp";
}

// Ctrl+C is for the program only. A handler of its own, not ignoring it:
// the program would inherit the ignoring, and its own handler would never
// hear of Ctrl+C.
BOOL WINAPI Unmoved(DWORD) { return TRUE; }

int CountTemporaryFiles() {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(TemporaryFiles().c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do ++count;
  while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: ctrl_c COMMAND-LINE\n", stderr);
    return 2;
  }
  // A console of its own: under Wine the console of a program started from
  // a Unix shell passes on no Ctrl+C.
  FreeConsole();
  AllocConsole();
  SetConsoleCtrlHandler(Unmoved, TRUE);
  if (CountTemporaryFiles() != 0) {
    std::fputs("ctrl_c: temporary files are there already\n", stderr);
    return 2;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::wstring line = argv[1];
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started)) {
    std::fprintf(stderr, "ctrl_c: cannot start the program (%lu)\n", GetLastError());
    return 2;
  }
  // Its Ctrl+C handler starts its work; the file shows that it is at it.
  while (CountTemporaryFiles() == 0) {
    if (WaitForSingleObject(started.hProcess, 10) == WAIT_OBJECT_0) {
      std::fputs("ctrl_c: the program ended before it made its file\n", stderr);
      return 2;
    }
  }
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  std::printf("exit %lu, left %d\n", code, CountTemporaryFiles());
  return 0;
}
