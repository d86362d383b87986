// Presses Ctrl+C in the console of a program while it works, as its user
// would:
//
//   ctrl_c COMMAND-LINE
//
// starts COMMAND-LINE in a new console that the two share, waits until the program has made its temporary file
// (signalview-*.tmp in the folder for temporary files) and begun to fill
// it, sends Ctrl+C to the console, and waits for the program's end. It
// prints the program's exit code, how many of its temporary files are left
// and how many sox.exe still run (which it then ends), as
// "exit 130, left 0, sox 0".

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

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

// How many there are; *filled, whether one of them holds anything.
int CountTemporaryFiles(bool* filled = nullptr) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(TemporaryFiles().c_str(), &found);
  if (filled != nullptr) *filled = false;
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    ++count;
    if (filled != nullptr && (found.nFileSizeLow != 0 || found.nFileSizeHigh != 0)) *filled = true;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

// How many sox.exe run on, not ending within ten seconds (one that was
// ended takes a moment to go); it ends them.
int EndSox() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szExeFile, L"sox.exe") != 0) continue;
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
    if (process == nullptr) continue;  // gone meanwhile
    if (WaitForSingleObject(process, 10000) == WAIT_TIMEOUT) {
      ++count;
      TerminateProcess(process, 1);
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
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
  // The samples arriving in the file show that SoX is at work.
  bool filled = false;
  while (CountTemporaryFiles(&filled) == 0 || !filled) {
    if (WaitForSingleObject(started.hProcess, 10) == WAIT_OBJECT_0) {
      std::fputs("ctrl_c: the program ended before it made its file\n", stderr);
      return 2;
    }
  }
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  std::printf("exit %lu, left %d, sox %d\n", code, CountTemporaryFiles(), EndSox());
  return 0;
}
