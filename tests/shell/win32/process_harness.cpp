// Drives Brannock's process layer as the window's wait does, without Qt:
//
//   process_harness [--after-end] COMMAND-LINE [FOLDER...]
//
// starts COMMAND-LINE with its window shown at normal size, the program
// looked for in the FOLDERs, and reads its exit code until it has ended,
// with a short pause between two reads. Prints "not started", or
// "ended CODE after READS reads" with the code as a signed 32-bit number.
// With --after-end the first read comes only once the child has ended.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "shell/process.h"

namespace {

constexpr std::int32_t kNormalFocus = 1;

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), length, nullptr, nullptr);
  converted.pop_back();  // the terminating zero
  return converted;
}

// Waits for the child's end by its id, past the layer.
void AwaitEnd(const process::Child& child) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(child.id));
  if (process == nullptr) return;  // gone already
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool afterEnd = argc > 1 && std::wcscmp(argv[1], L"--after-end") == 0;
  const int first = afterEnd ? 2 : 1;
  if (argc <= first) {
    std::fwprintf(stderr, L"usage: process_harness [--after-end] COMMAND-LINE [FOLDER...]\n");
    return 2;
  }
  std::vector<std::string> folders;
  for (int i = first + 1; i < argc; ++i) folders.push_back(Utf8(argv[i]));

  const std::optional<process::Child> child =
      process::Start(Utf8(argv[first]), kNormalFocus, process::ConsoleUse::kDialogue, folders);
  if (!child) {
    std::printf("not started\n");
    return 0;
  }
  if (afterEnd) AwaitEnd(*child);
  std::int32_t exitCode = 0;
  int reads = 1;
  for (; !process::HasEnded(*child, &exitCode); ++reads) Sleep(10);
  process::Release(*child);
  std::printf("ended %d after %d reads\n", static_cast<int>(exitCode), reads);
  return 0;
}
