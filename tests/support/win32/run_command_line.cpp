// Starts a program from an exact command line, the way one Windows program
// starts another:
//
//   run_command_line [--hold FILE] COMMAND-LINE
//
// COMMAND-LINE goes to CreateProcessW as it is, so that the program sees it
// split by the system's own rules, and a program name without a folder is
// looked for beside this one first. With --hold, FILE stays open for
// reading, with every kind of sharing allowed, while the program runs. The
// program gets this process's standard handles; the exit code is its own.

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

void MakeInheritable(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int next = 1;
  HANDLE held = INVALID_HANDLE_VALUE;
  if (argc == 4 && std::wcscmp(argv[1], L"--hold") == 0) {
    const DWORD everyShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    held = CreateFileW(argv[2], GENERIC_READ, everyShare, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
      std::fwprintf(stderr, L"run_command_line: cannot hold %ls (%lu)\n", argv[2], GetLastError());
      return 126;
    }
    next = 3;
  }
  if (argc != next + 1) {
    std::fwprintf(stderr, L"usage: run_command_line [--hold FILE] COMMAND-LINE\n");
    return 126;
  }

  MakeInheritable(STD_INPUT_HANDLE);
  MakeInheritable(STD_OUTPUT_HANDLE);
  MakeInheritable(STD_ERROR_HANDLE);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line.
  wchar_t* commandLine = argv[next];
  if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fwprintf(stderr, L"run_command_line: cannot start %ls (%lu)\n", commandLine,
                  GetLastError());
    return 127;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  return static_cast<int>(exitCode);
}
