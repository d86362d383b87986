// Child programs on POSIX systems. There is no shell: the command line is
// split here. A program in dialogue with the user whose window is to be
// shown runs in a terminal window of its own, its console
// (console_window_posix.h). Any other program, and that one where there is
// no terminal window to be had, is started with posix_spawn, inheriting
// standard input and output: the demodulator talks to the terminal Brannock
// was started from, or sees the end of its input when there is none. Its
// standard error comes through a pipe, passed on to Brannock's as it
// arrives, so that the last thing it said tells why it failed.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>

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

// What a program started here said on its standard error and how it
// ended, by its process id.
struct DirectChild {
  int errors = -1;        // the pipe's end to read, -1 once at its end
  std::string line;       // the line being said
  std::string lastLine;   // the last line with any text
  int status = 0;         // from waitpid, once it has ended
  bool ended = false;
};

std::map<pid_t, DirectChild>& DirectChildren() {
  static std::map<pid_t, DirectChild> children;
  return children;
}

// Passes on what the child has said so far to this program's standard
// error, noting its last line; at the pipe's end the pipe is closed.
void ReadErrors(DirectChild& child) {
  char buffer[4096];
  while (child.errors >= 0) {
    const ssize_t got = read(child.errors, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return;  // nothing more for now
    if (got == 0) {
      close(child.errors);
      child.errors = -1;
      if (!child.line.empty()) child.lastLine = child.line;
      return;
    }
    [[maybe_unused]] const ssize_t passed = write(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
    for (ssize_t k = 0; k < got; ++k) {
      if (buffer[k] != '\n' && buffer[k] != '\r') {
        child.line += buffer[k];
      } else if (!child.line.empty()) {
        child.lastLine = std::move(child.line);
        child.line.clear();
      }
    }
  }
}

pid_t SpawnInheriting(const std::string& program, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int errors[2];
  if (pipe2(errors, O_CLOEXEC | O_NONBLOCK) != 0) return 0;
  // The child's end blocks as a standard stream should.
  fcntl(errors[1], F_SETFL, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawnattr_t attributes;
  InitChildSignalDefaults(&attributes);
  pid_t pid = 0;
  const int failed =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(errors[1]);
  if (failed != 0) {
    close(errors[0]);
    return 0;
  }
  DirectChildren()[pid].errors = errors[0];
  return pid;
}

// A program in a console window, by the child's handle (counted from 1).
// Where the window turns out to show nothing, the program is started
// without one after all, as `direct`.
struct WindowedChild {
  std::unique_ptr<ConsoleWindow> window;
  std::string program;
  std::vector<std::string> arguments;
  pid_t direct = 0;
  bool givenUp = false;  // the terminal did not start the helper in time
};

std::map<std::intptr_t, WindowedChild>& WindowedChildren() {
  static std::map<std::intptr_t, WindowedChild> children;
  return children;
}

bool HasEndedByPid(pid_t pid, std::int32_t* exitCode) {
  const auto direct = DirectChildren().find(pid);
  if (direct != DirectChildren().end()) ReadErrors(direct->second);
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid, &status, WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return false;
  // A child that cannot be waited for is gone already; its code is unknown.
  if (result < 0) return true;
  if (direct != DirectChildren().end()) {
    // What it said just before its end is in the pipe already.
    ReadErrors(direct->second);
    direct->second.status = status;
    direct->second.ended = true;
  }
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
        started.givenUp = started.window->givenUp();
        started.window.reset();
        started.direct = SpawnInheriting(started.program, started.arguments);
        if (started.direct == 0) return true;  // its code stays unknown
        break;
    }
  }
  return started.direct == 0 || HasEndedByPid(started.direct, exitCode);
}

namespace {

std::string ProgramFailure(const Child& child, std::int32_t exitCode) {
  const auto windowed = WindowedChildren().find(child.handle);
  const pid_t pid = child.handle == 0 || windowed == WindowedChildren().end()
                        ? static_cast<pid_t>(child.id)
                        : windowed->second.direct;
  const auto direct = DirectChildren().find(pid);
  if (pid != 0 && direct != DirectChildren().end() && direct->second.ended) {
    const DirectChild& ended = direct->second;
    if (WIFSIGNALED(ended.status)) return strsignal(WTERMSIG(ended.status));
    if (WEXITSTATUS(ended.status) == 0) return {};
    const std::size_t named = ended.lastLine.rfind(": ");
    if (named != std::string::npos && named + 2 < ended.lastLine.size()) {
      return ended.lastLine.substr(named + 2);
    }
    if (!ended.lastLine.empty()) return ended.lastLine;
    return "exit code " + std::to_string(WEXITSTATUS(ended.status));
  }
  return exitCode == 0 ? std::string() : "exit code " + std::to_string(exitCode);
}

}  // namespace

std::string Failure(const Child& child, std::int32_t exitCode) {
  const std::string failure = ProgramFailure(child, exitCode);
  const auto windowed = WindowedChildren().find(child.handle);
  if (child.handle == 0 || windowed == WindowedChildren().end() || !windowed->second.givenUp) {
    return failure;
  }
  return "no terminal window started it in time; it ran without one" +
         (failure.empty() ? std::string() : "; " + failure);
}

void Release(const Child& child) {
  // A process id holds nothing open: the child runs on and ends on its own.
  // A console window's report goes; the program runs on in its window.
  const auto windowed = WindowedChildren().find(child.handle);
  const pid_t pid = child.handle == 0 || windowed == WindowedChildren().end()
                        ? static_cast<pid_t>(child.id)
                        : windowed->second.direct;
  if (windowed != WindowedChildren().end()) WindowedChildren().erase(windowed);
  const auto direct = DirectChildren().find(pid);
  if (pid == 0 || direct == DirectChildren().end()) return;
  // One that runs on keeps its standard error: a thread of its own passes
  // on what it says until it ends.
  if (direct->second.errors >= 0) {
    std::thread([errors = direct->second.errors] {
      char buffer[4096];
      ssize_t got;
      while ((got = read(errors, buffer, sizeof buffer)) != 0) {
        if (got > 0) {
          [[maybe_unused]] const ssize_t passed =
              write(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR && errno != EAGAIN) {
          break;
        } else if (errno == EAGAIN) {
          pollfd watched{errors, POLLIN, 0};
          poll(&watched, 1, -1);
        }
      }
      close(errors);
    }).detach();
  }
  DirectChildren().erase(direct);
}

}  // namespace process
