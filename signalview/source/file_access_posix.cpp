#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "signalview/source/file_access.h"

namespace file_access {

int OpenForReading(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

std::int64_t Length(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

bool IsRegularFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

std::int64_t ReadAt(int descriptor, void* data, std::size_t size, std::int64_t offset) {
  for (;;) {
    const ssize_t got = pread(descriptor, data, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    return static_cast<std::int64_t>(got);
  }
}

bool WriteAll(int descriptor, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t wrote = write(descriptor, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

void Close(int descriptor) { close(descriptor); }

}  // namespace file_access
