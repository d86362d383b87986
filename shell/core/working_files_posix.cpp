#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/text_encoding.h"
#include "shell/core/working_files.h"

namespace working_files {

bool SameFile(const std::u16string& first, const std::u16string& second) {
  struct stat a;
  struct stat b;
  return stat(Utf8(first).c_str(), &a) == 0 && stat(Utf8(second).c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether an entry may be removed is the folder's to say, and all working
// files share one folder: a folder that forbids it fails the first removal,
// before anything has changed. What differs from entry to entry is whether
// it is a folder, which unlink never removes.
bool CanRemove(const std::u16string& name) {
  struct stat entry;
  if (lstat(Utf8(name).c_str(), &entry) != 0) return errno == ENOENT;
  return !S_ISDIR(entry.st_mode);
}

bool Remove(const std::u16string& name) {
  return unlink(Utf8(name).c_str()) == 0 || errno == ENOENT;
}

// A lock of the folder itself, which a second open of it, in this program or
// another, cannot take too; the programs of the chain do not inherit it. No
// file is made for it, so nothing left in the folder can stand in its way.
FolderLock::FolderLock() : handle_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (handle_ >= 0 && flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) != 0) {
    close(static_cast<int>(handle_));
    handle_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (held()) close(static_cast<int>(handle_));
}

bool FolderLock::held() const { return handle_ >= 0; }

}  // namespace working_files
