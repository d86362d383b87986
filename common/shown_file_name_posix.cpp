#include <dirent.h>
#include <sys/stat.h>

#include "common/shown_file_name.h"

bool NameExists(const std::string& path) {
  struct stat entry;
  return lstat(path.c_str(), &entry) == 0;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* const listing = opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* const entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}
