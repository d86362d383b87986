// Loaded into the demodulator with LD_PRELOAD: reads from regular files
// fail with EIO once FAILING_READ_AFTER bytes have been delivered, as a
// failing disk would fail. The read that reaches the limit delivers only the
// bytes up to it. Standard input may be closed, so the source's descriptor
// tells nothing; its kind does.

#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

ssize_t delivered = 0;

ssize_t ReadUpToLimit(int fd, void* buffer, size_t size) {
  static const ReadFunction systemRead = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
  static const char* const setting = std::getenv("FAILING_READ_AFTER");
  struct stat info;
  if (setting == nullptr || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return systemRead(fd, buffer, size);
  }
  const ssize_t limit = std::atol(setting);
  if (delivered >= limit) {
    errno = EIO;
    return -1;
  }
  if (static_cast<ssize_t>(size) > limit - delivered) size = static_cast<size_t>(limit - delivered);
  const ssize_t got = systemRead(fd, buffer, size);
  if (got > 0) delivered += got;
  return got;
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t size) { return ReadUpToLimit(fd, buffer, size); }

// The fortified form that an optimised build may call instead.
ssize_t __read_chk(int fd, void* buffer, size_t size, size_t /*bufferSize*/) {
  return ReadUpToLimit(fd, buffer, size);
}

}  // extern "C"
