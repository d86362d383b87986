// Child programs on POSIX systems. There is no shell: the command line is
// split here. A program in dialogue with the user whose window is to be
// shown runs in a terminal window of its own, its console
// (console_window_posix.h). Any other program, and that one where there is
// no terminal window to be had, is started with posix_spawn, inheriting the
// standard streams: its messages reach Brannock's standard error, and the
// demodulator talks to the terminal Brannock was started from, or sees the
// end of its input when there is none.

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>

#include "common/command_line.h"
#include "common/write_signals.h"
#include "shell/console_window_posix.h"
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

// A window style that shows the program's window: normal size with the
// focus, as the run asks.
constexpr std::int32_t kShownWindow = 1;

pid_t SpawnInheriting(const std::string& program, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  InitChildSignalDefaults(&attributes);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return failed != 0 ? 0 : pid;
}

// A program in a console window, by the child's handle (counted from 1).
// Where the window turns out to show nothing, the program is started
// without one after all, as `direct`.
struct WindowedChild {
  std::unique_ptr<ConsoleWindow> window;
  std::string program;
  std::vector<std::string> arguments;
  pid_t direct = 0;
};

std::map<std::intptr_t, WindowedChild>& WindowedChildren() {
  static std::map<std::intptr_t, WindowedChild> children;
  return children;
}

bool HasEndedByPid(pid_t pid, std::int32_t* exitCode) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid, &status, WNOHANG);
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

}  // namespace

std::optional<Child> Start(const std::string& commandLine, std::int32_t windowStyle,
                           ConsoleUse console, const std::vector<std::string>& searchFolders) {
  std::vector<std::string> arguments = SplitCommandLine(commandLine);
  if (arguments.empty()) return std::nullopt;
  const std::string program = FindProgram(arguments.front(), searchFolders);
  if (program.empty()) return std::nullopt;
  if (windowStyle == kShownWindow && console == ConsoleUse::kDialogue) {
    if (std::unique_ptr<ConsoleWindow> window = ConsoleWindow::Start(program, arguments)) {
      static std::intptr_t lastHandle = 0;
      const std::intptr_t handle = ++lastHandle;
      WindowedChildren()[handle] = {std::move(window), program, std::move(arguments), 0};
      return Child{0, handle};
    }
  }
  const pid_t pid = SpawnInheriting(program, std::move(arguments));
  if (pid == 0) return std::nullopt;
  return Child{pid, 0};
}

bool HasEnded(const Child& child, std::int32_t* exitCode) {
  const auto windowed = WindowedChildren().find(child.handle);
  if (child.handle == 0 || windowed == WindowedChildren().end()) {
    return HasEndedByPid(static_cast<pid_t>(child.id), exitCode);
  }
  WindowedChild& started = windowed->second;
  if (started.window) {
    switch (started.window->Poll(exitCode)) {
      case ConsoleWindow::State::kRunning:
        return false;
      case ConsoleWindow::State::kEnded:
        return true;
      case ConsoleWindow::State::kNoWindow:
        started.window.reset();
        started.direct = SpawnInheriting(started.program, started.arguments);
        if (started.direct == 0) return true;  // its code stays unknown
        break;
    }
  }
  return started.direct == 0 || HasEndedByPid(started.direct, exitCode);
}

void Release(const Child& child) {
  // A process id holds nothing open: the child runs on and ends on its own.
  // A console window's report goes; the program runs on in its window.
  WindowedChildren().erase(child.handle);
}

}  // namespace process
