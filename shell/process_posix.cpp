// Child programs on POSIX systems. There is no shell: the command line is
// split here and the program is started with posix_spawn, inheriting the
// standard streams, so a console program such as the demodulator talks to
// the terminal Brannock was started from, or sees the end of its input
// when there is none.

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "shell/command_line.h"
#include "shell/process.h"

extern char** environ;

namespace process {

namespace {

bool IsRunnable(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindInFolders(const std::string& name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const std::string path = folder + '/' + name;
    if (IsRunnable(path)) return path;
  }
  return {};
}

bool EndsWithExe(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

// Command lines name Windows programs ("sox.exe"); here the same programs
// carry no extension, so the bare name is tried when the given one is not
// found anywhere.
std::string FindProgram(const std::string& name, const std::vector<std::string>& folders) {
  if (name.find('/') != std::string::npos) return IsRunnable(name) ? name : std::string();
  const std::string path = FindInFolders(name, folders);
  if (!path.empty() || !EndsWithExe(name)) return path;
  return FindInFolders(name.substr(0, name.size() - 4), folders);
}

}  // namespace

std::optional<Child> Start(const std::string& commandLine, std::int32_t /*windowStyle*/,
                           const std::vector<std::string>& searchFolders) {
  std::vector<std::string> arguments = SplitCommandLine(commandLine);
  if (arguments.empty()) return std::nullopt;
  const std::string program = FindProgram(arguments.front(), searchFolders);
  if (program.empty()) return std::nullopt;

  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  return Child{pid, 0};
}

bool HasEnded(const Child& child, std::int32_t* exitCode) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(static_cast<pid_t>(child.id), &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return false;
  // A child that cannot be waited for is gone already; its code is unknown.
  if (result < 0) return true;
  if (WIFEXITED(status)) {
    *exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    *exitCode = 128 + WTERMSIG(status);  // as a shell reports it
  }
  return true;
}

void Release(const Child& /*child*/) {
  // A process id holds nothing open: the child runs on and ends on its own.
}

}  // namespace process
