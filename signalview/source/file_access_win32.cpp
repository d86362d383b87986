#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "common/utf16_win32.h"
#include "signalview/source/file_access.h"

namespace file_access {

namespace {

HANDLE HandleOf(int descriptor) {
  return descriptor < 0 ? INVALID_HANDLE_VALUE
                        : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

}  // namespace

int OpenForReading(const std::string& path) {
  // Others may go on writing, renaming or removing the file meanwhile, as
  // they may on Linux.
  const HANDLE file =
      CreateFileW(ToUtf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(file);
  return descriptor;
}

std::int64_t Length(int descriptor) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(HandleOf(descriptor), &size)) return -1;
  return size.QuadPart;
}

bool IsRegularFile(int descriptor) {
  const HANDLE file = HandleOf(descriptor);
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::int64_t ReadAt(int descriptor, void* data, std::size_t size, std::int64_t offset) {
  // A read at an offset given with it: the handle's own position, which
  // duplicates share, is no reader's.
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  DWORD got = 0;
  if (ReadFile(HandleOf(descriptor), data, wanted, &got, &at)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

bool WriteAll(int descriptor, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const unsigned piece = size > 0x40000000 ? 0x40000000u : static_cast<unsigned>(size);
    const int wrote = _write(descriptor, bytes, piece);
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

void Close(int descriptor) { _close(descriptor); }

}  // namespace file_access
