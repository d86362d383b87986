#include <fcntl.h>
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
  const std::string stem =
      Folder(target) + "/." + BaseName(target) + "." + std::to_string(getpid()) + ".";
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

}  // namespace

bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message) {
  if (SameFile(target, recording)) {
    *message = "refusing to overwrite the recording: " + target;
    return false;
  }
  struct stat existing;
  if (stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Fail(target, errno, message);
    if (!WriteAndClose(fd, false, write)) return Fail(target, errno, message);
    return true;
  }
  host::FileRemovedOnSignal file;
  std::string temporary;
  const int fd = CreateTemporary(target, &file, &temporary);
  if (fd < 0) return Fail(target, errno, message);
  if (!WriteAndClose(fd, true, write) || rename(temporary.c_str(), target.c_str()) != 0) {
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
  struct stat existing;
  host::FileRemovedOnSignal file;
  std::string temporary;
  const bool inPlace = stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
  const int fd = inPlace ? open(target.c_str(), O_WRONLY | O_CLOEXEC)
                         : CreateTemporary(target, &file, &temporary);
  if (fd < 0) return Fail(target, errno, message);
  close(fd);
  if (!inPlace) unlink(temporary.c_str());
  return true;
}
