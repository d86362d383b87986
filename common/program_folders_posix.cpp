#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/program_folders.h"

namespace {

// The folder of this program's own file; "" when the system does not say.
std::string OwnFolder() {
  std::string path(4096, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::vector<std::string> ProgramFolders() {
  std::vector<std::string> folders;
  const std::string own = OwnFolder();
  if (!own.empty()) folders.push_back(own);
  const char* const path = std::getenv("PATH");
  const std::string entries = path != nullptr ? path : "";
  std::size_t begin = 0;
  while (begin <= entries.size()) {
    std::size_t end = entries.find(':', begin);
    if (end == std::string::npos) end = entries.size();
    const std::string folder = entries.substr(begin, end - begin);
    if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
    begin = end + 1;
  }
  return folders;
}
