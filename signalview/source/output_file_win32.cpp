#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "common/utf16_win32.h"
#include "signalview/source/output_file.h"
#include "signalview/source/output_file_platform.h"

namespace {

// The volume and the file's index on it: the file's identity, whatever the
// spelling of its name or the links on the way.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION* information) {
  const HANDLE file = CreateFileW(ToUtf16(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, information);
  CloseHandle(file);
  return known;
}

bool SameIdentity(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

std::string Folder(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string BaseName(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

namespace output_platform {

bool SameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return Identity(first, &a) && Identity(second, &b) && SameIdentity(a, b);
}

// A device such as NUL or a console.
bool IsWrittenThrough(const std::string& target) {
  const HANDLE file = CreateFileW(ToUtf16(target).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(file) != FILE_TYPE_DISK;
  CloseHandle(file);
  return device;
}

int OpenWrittenThrough(const std::string& target) {
  const HANDLE file = CreateFileW(ToUtf16(target).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = EACCES;
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(file);
  return descriptor;
}

// Opening a device here hands no reader an end of file.
bool MayWriteThrough(const std::string& target) {
  const int descriptor = OpenWrittenThrough(target);
  if (descriptor < 0) return false;
  _close(descriptor);
  return true;
}

// MoveFileExW replaces a link itself; the target is replaced as named.
bool ReplacedFile(const std::string& target, std::string* replaced) {
  *replaced = target;
  return true;
}

std::string TemporaryName(const std::string& replaced, int attempt) {
  return Folder(replaced) + "." + BaseName(replaced) + "." + std::to_string(GetCurrentProcessId()) +
         "." + std::to_string(attempt);
}

std::FILE* OpenStream(int descriptor) { return _fdopen(descriptor, "wb"); }

bool SyncToDisk(std::FILE* file) {
  if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))))) return true;
  errno = EIO;
  return false;
}

bool Replace(const std::string& temporary, const std::string& replaced) {
  if (MoveFileExW(ToUtf16(temporary).c_str(), ToUtf16(replaced).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  errno = EACCES;
  return false;
}

void Remove(const std::string& path) { DeleteFileW(ToUtf16(path).c_str()); }

}  // namespace output_platform

bool IsStandardOutput(const std::string& target) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(output, &a) && Identity(target, &b) && SameIdentity(a, b);
}
