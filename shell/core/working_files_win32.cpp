#include <windows.h>

#include <string>

#include "shell/core/wide_text.h"
#include "shell/core/working_files.h"

namespace working_files {

namespace {

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The file itself, links followed, opened for nothing but its attributes and
// shared with every other use of it.
HANDLE OpenForIdentity(const std::u16string& path) {
  return CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool Identity(const std::u16string& path, BY_HANDLE_FILE_INFORMATION* information) {
  const HANDLE file = OpenForIdentity(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, information) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool SameFile(const std::u16string& first, const std::u16string& second) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return Identity(first, &a) && Identity(second, &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool CanRemove(const std::u16string& name) {
  const std::wstring path = Wide(name);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return IsMissing(GetLastError());
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
  // Opening the entry itself for deletion fails just as removing it would
  // while another program holds it without sharing deletion, or while the
  // folder forbids it.
  const HANDLE entry =
      CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return false;
  CloseHandle(entry);
  return true;
}

bool Remove(const std::u16string& name) {
  return DeleteFileW(Wide(name).c_str()) != 0 || IsMissing(GetLastError());
}

namespace {

constexpr wchar_t kLockFile[] = L".brannock.lock";

HANDLE OpenLock() {
  return CreateFileW(kLockFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_HIDDEN, nullptr);
}

}  // namespace

// Opened without sharing: a second open of it, in this program or another,
// fails until this handle is closed. Not inheritable, so the programs of
// the chain do not hold it. A lock file left read-only (copied from a
// read-only medium) is taken over: its attribute is cleared and it is
// opened again, which still fails while another Brannock holds it.
FolderLock::FolderLock() {
  HANDLE lock = OpenLock();
  if (lock == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(kLockFile);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        SetFileAttributesW(kLockFile, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
      lock = OpenLock();
    }
  }
  handle_ = reinterpret_cast<std::intptr_t>(lock);
}

FolderLock::~FolderLock() {
  if (held()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FolderLock::held() const {
  return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

}  // namespace working_files
