#include "signalview/source/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteOutputFile(const std::string& target, const std::string& recording,
                     const std::function<bool(std::FILE*)>& write, std::string* message) {
  if (SameFile(target, recording)) {
    *message = "refusing to overwrite the recording: " + target;
    return false;
  }
  std::string name = Folder(target) + "/.signalview-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int descriptor = ::mkstemp(buffer.data());
  if (descriptor < 0) {
    *message = "cannot write " + target + ": " + std::strerror(errno);
    return false;
  }
  const std::string temporary = buffer.data();
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    ::close(descriptor);
    ::unlink(temporary.c_str());
    *message = "cannot write " + target + ": " + std::strerror(errno);
    return false;
  }
  bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  if (written && ::fsync(::fileno(file)) != 0) {
    written = false;
    error = errno;
  }
  // A new file gets the permissions a file made by the user would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(::fileno(file), 0666 & ~mask);
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    *message = "cannot write " + target + ": " + std::strerror(error);
    return false;
  }
  return true;
}
