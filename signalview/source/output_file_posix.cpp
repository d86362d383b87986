#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "signalview/source/host.h"
#include "signalview/source/output_file.h"

namespace {

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a;
  struct stat b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file beside the target, hidden, with the permissions a new file of
// this user gets, which a signal that ends the program removes.
int CreateTemporary(const std::string& target, host::FileRemovedOnSignal* file,
                    std::string* temporary) {
  const std::string suffix = "." + std::to_string(getpid()) + ".";
  // A name as long as the system allows still leaves room for the suffix:
  // the temporary name takes as much of it as fits.
  const std::size_t room = NAME_MAX - (1 + suffix.size() + 2);
  const std::string stem = Folder(target) + "/." + BaseName(target).substr(0, room) + suffix;
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = stem + std::to_string(attempt);
    const int fd = file->Create(*temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Runs `write` on an open descriptor and closes it; errno tells why on false.
bool WriteAndClose(int fd, bool sync, const std::function<bool(std::FILE*)>& write) {
  std::FILE* const file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  errno = 0;
  bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file) &&
                 (!sync || fsync(fileno(file)) == 0);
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

// Where a target that is a symbolic link really lies: the link followed
// to the file it names, which need not exist yet, so that the file is
// replaced and the link stays a link. A loop of links, or one too long,
// gives ELOOP.
bool FollowLinks(const std::string& target, std::string* resolved) {
  std::string path = target;
  for (int links = 0; links < 40; ++links) {
    struct stat entry;
    if (lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
      *resolved = path;
      return true;
    }
    std::string link(static_cast<std::size_t>(entry.st_size) + 256, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return false;
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : Folder(path) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// A target that exists and is no regular file (a device, a FIFO, a pipe as
// /dev/stdout) is written straight through; any other is replaced.
bool IsWrittenThrough(const std::string& target) {
  struct stat existing;
  return stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
}

}  // namespace

bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message) {
  if (SameFile(target, recording)) {
    *message = "refusing to overwrite the recording: " + target;
    return false;
  }
  if (IsWrittenThrough(target)) {
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Fail(target, errno, message);
    if (!WriteAndClose(fd, false, write)) return Fail(target, errno, message);
    return true;
  }
  std::string replaced;
  if (!FollowLinks(target, &replaced)) return Fail(target, errno, message);
  host::FileRemovedOnSignal file;
  std::string temporary;
  const int fd = CreateTemporary(replaced, &file, &temporary);
  if (fd < 0) return Fail(target, errno, message);
  if (!WriteAndClose(fd, true, write) || rename(temporary.c_str(), replaced.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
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
  // Opening a FIFO to try it would hand its reader an end of file.
  if (IsWrittenThrough(target)) {
    return access(target.c_str(), W_OK) == 0 || Fail(target, errno, message);
  }
  std::string replaced;
  if (!FollowLinks(target, &replaced)) return Fail(target, errno, message);
  host::FileRemovedOnSignal file;
  std::string temporary;
  const int fd = CreateTemporary(replaced, &file, &temporary);
  if (fd < 0) return Fail(target, errno, message);
  close(fd);
  unlink(temporary.c_str());
  return true;
}

bool IsStandardOutput(const std::string& target) {
  struct stat output;
  struct stat named;
  return fstat(STDOUT_FILENO, &output) == 0 && stat(target.c_str(), &named) == 0 &&
         output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}
