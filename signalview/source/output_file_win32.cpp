#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "common/utf16_win32.h"
#include "signalview/source/host.h"
#include "signalview/source/output_file.h"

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

bool SameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return Identity(first, &a) && Identity(second, &b) && SameIdentity(a, b);
}

// An existing target that is no file on a disk (a device such as NUL or a
// console) is written in place.
bool IsDevice(const std::string& target) {
  const HANDLE file = CreateFileW(ToUtf16(target).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(file) != FILE_TYPE_DISK;
  CloseHandle(file);
  return device;
}

int OpenInPlace(const std::string& target) {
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

std::string Folder(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string BaseName(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A new file beside the target, which the console's Ctrl+C and close
// remove.
int CreateTemporary(const std::string& target, host::FileRemovedOnSignal* file,
                    std::string* temporary) {
  const std::string stem =
      Folder(target) + "." + BaseName(target) + "." + std::to_string(GetCurrentProcessId()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = stem + std::to_string(attempt);
    const int descriptor = file->Create(*temporary);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Runs `write` on an open descriptor and closes it; errno tells why on false.
bool WriteAndClose(int descriptor, bool sync, const std::function<bool(std::FILE*)>& write) {
  std::FILE* const file = _fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    _close(descriptor);
    errno = error;
    return false;
  }
  errno = 0;
  bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file) &&
                 (!sync || FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))));
  if (written == false && errno == 0) errno = EIO;
  const int error = errno;
  written = std::fclose(file) == 0 && written;
  if (error != 0) errno = error;
  return written;
}

bool Fail(const std::string& target, int error, std::string* message) {
  *message =
      "cannot write " + target + (error != 0 ? std::string(": ") + std::strerror(error) : "");
  return false;
}

}  // namespace

bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message) {
  if (SameFile(target, recording)) {
    *message = "refusing to overwrite the recording: " + target;
    return false;
  }
  if (IsDevice(target)) {
    const int descriptor = OpenInPlace(target);
    if (descriptor < 0) return Fail(target, errno, message);
    if (!WriteAndClose(descriptor, false, write)) return Fail(target, errno, message);
    return true;
  }
  host::FileRemovedOnSignal file;
  std::string temporary;
  const int descriptor = CreateTemporary(target, &file, &temporary);
  if (descriptor < 0) return Fail(target, errno, message);
  if (!WriteAndClose(descriptor, true, write) ||
      !MoveFileExW(ToUtf16(temporary).c_str(), ToUtf16(target).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const int error = errno != 0 ? errno : EACCES;
    DeleteFileW(ToUtf16(temporary).c_str());
    return Fail(target, error, message);
  }
  file.LetGo();
  return true;
}

bool CheckOutputFile(const std::string& target, const std::string& recording,
                     std::string* message) {
  if (SameFile(target, recording)) {
    *message = "refusing to overwrite the recording: " + target;
    return false;
  }
  host::FileRemovedOnSignal file;
  std::string temporary;
  const bool inPlace = IsDevice(target);
  const int descriptor = inPlace ? OpenInPlace(target) : CreateTemporary(target, &file, &temporary);
  if (descriptor < 0) return Fail(target, errno, message);
  _close(descriptor);
  if (!inPlace) DeleteFileW(ToUtf16(temporary).c_str());
  return true;
}

bool IsStandardOutput(const std::string& target) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION a;
  BY_HANDLE_FILE_INFORMATION b;
  return output != nullptr && output != INVALID_HANDLE_VALUE && GetFileType(output) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(output, &a) && Identity(target, &b) && SameIdentity(a, b);
}
