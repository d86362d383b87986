// The demodulator's system layer for POSIX systems.
//
// Files are opened without sharing, as the program expects: an exclusive
// non-blocking lock stands in for a share mode of none. The target is locked
// before it is cut, so a file that another run holds (this run's own source
// among them) is refused and left as it was.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "demodulator/program/platform.h"

namespace platform {

namespace {

int lastError = 0;

constexpr std::size_t kConsolePiece = 64 * 1024;
bool eachTextAtOnce = false;

FileHandle Fail(int fd) {
  lastError = errno;
  if (fd >= 0) close(fd);
  return kNoFile;
}

}  // namespace

void OpenStandardStreams() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one: the streams below it are open.
    [[maybe_unused]] const int opened = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
  }
}

FileHandle OpenSource(const NameChar* name) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(fd);
  struct stat info;
  if (fstat(fd, &info) != 0) return Fail(fd);
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return Fail(fd);
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return Fail(fd);
  // Read front to back in small blocks: telling the system so makes each
  // read cheaper. Only a hint; a pipe refuses it harmlessly.
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd;
}

FileHandle CreateTarget(const NameChar* name) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(fd);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return Fail(fd);
  struct stat info;
  if (fstat(fd, &info) != 0) return Fail(fd);
  // Devices such as /dev/null have no length to cut.
  if (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0) return Fail(fd);
  return fd;
}

bool Read(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* bytesRead) {
  ssize_t got;
  do {
    got = read(static_cast<int>(file), buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    lastError = errno;
    *bytesRead = 0;
    return false;
  }
  *bytesRead = static_cast<std::uint32_t>(got);
  return true;
}

bool WriteByte(FileHandle file, std::uint8_t byte) {
  ssize_t written;
  do {
    written = write(static_cast<int>(file), &byte, 1);
  } while (written < 0 && errno == EINTR);
  if (written == 1) return true;
  lastError = written < 0 ? errno : EIO;
  return false;
}

void Close(FileHandle file) { close(static_cast<int>(file)); }

int LastError() { return lastError; }

// The C library's stream holds the pieces; what is left goes out at exit.
void PaceConsole(FileHandle source) {
  struct stat info;
  if (fstat(static_cast<int>(source), &info) == 0 && S_ISREG(info.st_mode)) {
    static char piece[kConsolePiece];
    std::setvbuf(stdout, piece, _IOFBF, sizeof piece);
  } else {
    eachTextAtOnce = true;
  }
}

void Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stdout, format, arguments);
  va_end(arguments);
  if (eachTextAtOnce) std::fflush(stdout);
}

void Write(const char* text) {
  std::fputs(text, stdout);
  if (eachTextAtOnce) std::fflush(stdout);
}

void ReadCharacter() {
  std::fflush(stdout);
  std::getchar();
}

}  // namespace platform
