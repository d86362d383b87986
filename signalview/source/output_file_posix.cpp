#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "signalview/source/output_file.h"
#include "signalview/source/output_file_platform.h"

namespace {

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace output_platform {

bool SameFile(const std::string& first, const std::string& second) {
  struct stat a;
  struct stat b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool IsWrittenThrough(const std::string& target) {
  struct stat existing;
  return stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode);
}

int OpenWrittenThrough(const std::string& target) {
  return open(target.c_str(), O_WRONLY | O_CLOEXEC);
}

bool MayWriteThrough(const std::string& target) { return access(target.c_str(), W_OK) == 0; }

// A loop of links, or one too long, gives ELOOP. The file named need not
// exist yet.
bool ReplacedFile(const std::string& target, std::string* replaced) {
  std::string path = target;
  for (int links = 0; links < 40; ++links) {
    struct stat entry;
    if (lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
      *replaced = path;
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

// A name as long as the system allows still leaves room for the suffix:
// the temporary name takes as much of it as fits.
std::string TemporaryName(const std::string& replaced, int attempt) {
  const std::string suffix = "." + std::to_string(getpid()) + ".";
  const std::size_t room = NAME_MAX - (1 + suffix.size() + 2);
  return Folder(replaced) + "/." + BaseName(replaced).substr(0, room) + suffix +
         std::to_string(attempt);
}

std::FILE* OpenStream(int descriptor) { return fdopen(descriptor, "wb"); }

bool SyncToDisk(std::FILE* file) { return fsync(fileno(file)) == 0; }

bool Replace(const std::string& temporary, const std::string& replaced) {
  return rename(temporary.c_str(), replaced.c_str()) == 0;
}

void Remove(const std::string& path) { unlink(path.c_str()); }

}  // namespace output_platform

bool IsStandardOutput(const std::string& target) {
  struct stat output;
  struct stat named;
  return fstat(STDOUT_FILENO, &output) == 0 && stat(target.c_str(), &named) == 0 &&
         output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}
