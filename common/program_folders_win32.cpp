#include <windows.h>

#include <string>

#include "common/program_folders.h"
#include "common/utf16_win32.h"

namespace {

// The folder of this program's own file; "" when the system does not say.
std::wstring OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\folder" or "\\server\share\folder"; "folder", "\folder" and "C:folder"
// depend on the current drive or folder.
bool IsAbsolute(const std::wstring& folder) {
  if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) return true;
  return folder.size() >= 3 && folder[1] == L':' && IsSeparator(folder[2]);
}

std::wstring Environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace

std::vector<std::string> ProgramFolders() {
  std::vector<std::string> folders;
  const std::wstring own = OwnFolder();
  if (!own.empty()) folders.push_back(FromUtf16(own));
  const std::wstring entries = Environment(L"PATH");
  std::size_t begin = 0;
  while (begin <= entries.size()) {
    std::size_t end = entries.find(L';', begin);
    if (end == std::wstring::npos) end = entries.size();
    const std::wstring folder = entries.substr(begin, end - begin);
    if (IsAbsolute(folder)) folders.push_back(FromUtf16(folder));
    begin = end + 1;
  }
  return folders;
}
