#pragma once

#include <cstdint>
#include <string>

// The files of the current folder that the chain works in, as the system
// sees them. Each system has its own implementation file.
namespace working_files {

// True when both paths name one existing file: the same device and inode,
// or the same volume and file index, however the paths are spelled and
// whichever links they pass through. False when either cannot be found.
bool SameFile(const std::u16string& first, const std::u16string& second);

// True when `name` does not exist, or when it is no folder and nothing that
// differs from entry to entry keeps it from being removed now (on Windows:
// another program holding it, its read-only attribute). Changes nothing.
bool CanRemove(const std::u16string& name);

// Removes the file `name`. True when it is gone afterwards, also when there
// was none.
bool Remove(const std::u16string& name);

// The current folder held for one run, so that no other run, in this window
// or in another Brannock started in the same folder, works on the same
// working files meanwhile. The system lets go of it however the program
// ends. On Linux the folder itself is locked; on Windows it is held through
// a hidden lock file of its own, ".brannock.lock", which stays there.
class FolderLock {
 public:
  // Takes the folder at once, or not at all when another run holds it (or,
  // on Windows, the lock file cannot be opened; one left read-only is
  // taken over).
  FolderLock();
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const;

 private:
  std::intptr_t handle_;
};

}  // namespace working_files
