#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/program_folders.h"
#include "signalview/source/host.h"

extern char** environ;

namespace host {

namespace {

bool IsRunnable(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindProgram(const std::string& name) {
  for (const std::string& folder : ProgramFolders()) {
    const std::string candidate = folder + "/" + name;
    if (IsRunnable(candidate)) return candidate;
  }
  return {};
}

// SoX's progress lines ("In:12.34% ...") arrive between carriage returns,
// and a message that comes during the conversion ("sox WARN ...") is
// written straight after the progress line it interrupts, on the same line.
// The messages are kept for a failure's message, the warnings also alone.
class SoxOutput {
 public:
  explicit SoxOutput(const std::function<void(double)>& progress) : progress_(progress) {}

  void Add(const char* data, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k) {
      const char c = data[k];
      if (c == '\r' || c == '\n') {
        EndLine();
      } else {
        line_ += c;
      }
    }
  }

  std::string Message() {
    EndLine();
    return message_;
  }

  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  void EndLine() {
    const bool progressLine = line_.rfind("In:", 0) == 0;
    if (progressLine && progress_) progress_(std::atof(line_.c_str() + 3) / 100);
    const std::size_t start = progressLine ? line_.find("sox ") : 0;
    if (start != std::string::npos && line_.compare(start, 4, "sox ") == 0) {
      const std::string text = line_.substr(start);
      if (!message_.empty()) message_ += "\n";
      message_ += text;
      static const std::string kWarning = "sox WARN ";
      if (text.rfind(kWarning, 0) == 0) warnings_.push_back(text.substr(kWarning.size()));
    }
    line_.clear();
  }

  const std::function<void(double)>& progress_;
  std::string line_;
  std::string message_;
  std::vector<std::string> warnings_;
};

}  // namespace

std::string MakePrivateFolder() {
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "signalview-XXXXXX").string();
  if (error) pattern = "/tmp/signalview-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};  // mode 0700
  return pattern;
}

void RemovePrivateFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

// A pipe that End writes to and Run watches beside SoX's output.
struct SoxRun::Stop {
  int ends[2] = {-1, -1};
};

SoxRun::SoxRun() : stop_(std::make_unique<Stop>()) {
  // Non-blocking, so that End never waits on a full pipe.
  if (pipe2(stop_->ends, O_CLOEXEC | O_NONBLOCK) != 0) *stop_ = Stop{};
}

SoxRun::~SoxRun() {
  for (const int end : stop_->ends) {
    if (end >= 0) close(end);
  }
}

void SoxRun::End() {
  // Once written, the byte stays: a failed write finds the pipe full already.
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(stop_->ends[1], &byte, 1);
}

bool SoxRun::Run(const std::vector<std::string>& arguments,
                 const std::function<void(double)>& progress, std::vector<std::string>* warnings,
                 std::string* message) {
  const std::string program = FindProgram("sox");
  if (program.empty()) {
    *message = "SoX (sox) was found neither beside SignalView nor on PATH";
    return false;
  }
  int pipeEnds[2];
  if (stop_->ends[0] < 0 || pipe2(pipeEnds, O_CLOEXEC) != 0) {
    *message = "cannot start SoX";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  std::vector<std::string> argv_strings = arguments;
  argv_strings.insert(argv_strings.begin(), "sox");
  std::vector<char*> argv;
  for (std::string& argument : argv_strings) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  SoxOutput output(progress);
  bool ended = false;
  if (spawned == 0) {
    pollfd watched[2] = {{pipeEnds[0], POLLIN, 0}, {stop_->ends[0], POLLIN, 0}};
    char buffer[4096];
    for (;;) {
      if (poll(watched, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (watched[1].revents != 0) {
        // SoX's file is thrown away unread: nothing of it needs finishing.
        kill(pid, SIGKILL);
        ended = true;
        break;
      }
      const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got > 0) {
        output.Add(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
  }
  close(pipeEnds[0]);
  if (spawned != 0) {
    *message = "cannot start " + program;
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (ended) {
    *message = "SoX was ended before it had finished";
    return false;
  }
  *message = output.Message();
  *warnings = output.warnings();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace host
