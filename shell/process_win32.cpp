// Child programs on Windows. The program is looked for here, in the given
// folders only, and started by its full path with the command line as it
// is: the system's own search would look in the current folder too, where
// the working files lie.

#include <windows.h>

#include "common/command_line.h"
#include "common/utf16_win32.h"
#include "shell/process.h"

namespace process {

namespace {

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') return folder + name;
  return folder + L'\\' + name;
}

// As in the system's search, a bare name without an extension means the
// ".exe".
std::wstring FindProgram(const std::wstring& name, const std::vector<std::string>& folders) {
  if (name.find_first_of(L"\\/:") != std::wstring::npos) return IsFile(name) ? name : L"";
  const std::wstring file = name.find(L'.') == std::wstring::npos ? name + L".exe" : name;
  for (const std::string& folder : folders) {
    const std::wstring path = InFolder(ToUtf16(folder), file);
    if (IsFile(path)) return path;
  }
  return {};
}

HANDLE HandleOf(const Child& child) { return reinterpret_cast<HANDLE>(child.handle); }

}  // namespace

std::optional<Child> Start(const std::string& commandLine, std::int32_t windowStyle,
                           ConsoleUse /*console*/, const std::vector<std::string>& searchFolders) {
  const std::vector<std::string> arguments = SplitCommandLine(commandLine);
  if (arguments.empty()) return std::nullopt;
  const std::wstring program = FindProgram(ToUtf16(arguments.front()), searchFolders);
  if (program.empty()) return std::nullopt;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(windowStyle);
  std::wstring line = ToUtf16(commandLine);  // CreateProcessW may write into it
  PROCESS_INFORMATION started{};
  // A console program gets a console window of its own, shown and with the
  // focus; the flag means nothing to a window program.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                      nullptr, nullptr, &startup, &started)) {
    return std::nullopt;
  }
  // The process is opened by its id (query access, the handle inheritable)
  // while the handle from the start still holds it: so the id cannot pass
  // to another process meanwhile, and a child that ends at once keeps its
  // exit code for the reads.
  const HANDLE watched = OpenProcess(PROCESS_QUERY_INFORMATION, TRUE, started.dwProcessId);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return Child{static_cast<std::intptr_t>(started.dwProcessId),
               reinterpret_cast<std::intptr_t>(watched)};
}

bool HasEnded(const Child& child, std::int32_t* exitCode) {
  // A process that could not be opened is gone already; a read that fails
  // leaves the code as it was. Either way the wait is over.
  DWORD code = 0;
  if (HandleOf(child) == nullptr || !GetExitCodeProcess(HandleOf(child), &code)) return true;
  if (code == STILL_ACTIVE) return false;
  *exitCode = static_cast<std::int32_t>(code);
  return true;
}

// A Windows program's messages are in its own console window.
std::string Failure(const Child& /*child*/, std::int32_t exitCode) {
  return exitCode == 0 ? std::string() : "exit code " + std::to_string(exitCode);
}

void Release(const Child& child) {
  if (HandleOf(child) != nullptr) CloseHandle(HandleOf(child));
}

}  // namespace process
