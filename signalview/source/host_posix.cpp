#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/program_folders.h"
#include "common/write_signals.h"
#include "signalview/source/host.h"
#include "signalview/source/sox_output.h"

extern char** environ;

namespace host {

namespace {

// The SoX processes that are running, each slot a process id or 0, so that
// the signal handler can end them; an atomic that needs no lock may be read
// there.
static_assert(std::atomic<pid_t>::is_always_lock_free);
// An archive runs one SoX on each core.
std::atomic<pid_t> runningSox[256];

// The slot taken, or -1 when all are taken (that SoX then ends by itself,
// at its next write after this program's end).
int NoteRunning(pid_t pid) {
  for (int slot = 0; slot < static_cast<int>(std::size(runningSox)); ++slot) {
    pid_t free = 0;
    if (runningSox[slot].compare_exchange_strong(free, pid)) return slot;
  }
  return -1;
}

void NoteEnded(int slot) {
  if (slot >= 0) runningSox[slot] = 0;
}

// The files being written under a temporary name, so that the signal
// handler can remove them. While a slot's file is being created its owner
// has the signals blocked, so a handler that finds the slot kCreating runs
// on another thread and waits out the creation, a moment: a file created
// just after the handler had looked would stay.
enum NameState : int { kFree, kCreating, kHeld };
struct TemporaryName {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
TemporaryName temporaryNames[4];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

const sigset_t& EndingSignals() {
  static const sigset_t signals = [] {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    return set;
  }();
  return signals;
}

extern "C" void EndAtOnce(int signal) {
  for (const std::atomic<pid_t>& slot : runningSox) {
    const pid_t pid = slot.load();
    if (pid > 0) kill(pid, SIGKILL);
  }
  for (const TemporaryName& name : temporaryNames) {
    int state = name.state.load();
    while (state == kCreating) state = name.state.load();
    if (state == kHeld) unlink(name.path);
  }
  _exit(128 + signal);
}

// Writes all of `size` bytes, or fails with errno set.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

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

// Starts SoX with standard input empty and its standard output and error
// on the given descriptors, noted as running for the signal handler.
// Whether it started; *slot is its note, for WaitForSox.
bool StartSox(const std::string& program, const std::vector<std::string>& arguments, int output,
              int error, pid_t* pid, int* slot) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, error, 2);
  std::vector<std::string> argv_strings = arguments;
  argv_strings.insert(argv_strings.begin(), "sox");
  std::vector<char*> argv;
  for (std::string& argument : argv_strings) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  InitChildSignalDefaults(&attributes);
  const int spawned = posix_spawn(pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  *slot = spawned == 0 ? NoteRunning(*pid) : -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0;
}

// The exit status of a SoX that StartSox started.
int WaitForSox(pid_t pid, int slot) {
  NoteEnded(slot);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

int MakeUnnamedFile() {
  std::error_code error;
  std::string folder = std::filesystem::temp_directory_path(error).string();
  if (error) folder = "/tmp";
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  // A file system without unnamed files: the name goes at once.
  std::string pattern = folder + "/signalview-XXXXXX";
  const int named = mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) unlink(pattern.c_str());
  return named;
}

bool ErrorIsTerminal() { return isatty(2) == 1; }

void FitMemoryLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
#ifdef M_ARENA_MAX
  mallopt(M_ARENA_MAX, 1);
#endif
}

int FreeDescriptors(int wanted) {
  std::vector<int> opened;
  for (int fd; static_cast<int>(opened.size()) < wanted &&
               (fd = fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;) {
    opened.push_back(fd);
  }
  for (const int fd : opened) close(fd);
  return static_cast<int>(opened.size());
}

bool AddressSpaceFree(std::size_t bytes) {
  // Never touched, so it costs no memory, only the address space that the
  // limit counts.
  void* const reserved = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserved == MAP_FAILED) return false;
  munmap(reserved, bytes);
  return true;
}

void EndOnSignals() {
  for (const int signal : kEndingSignals) {
    struct sigaction action;
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = EndAtOnce;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

FileRemovedOnSignal::~FileRemovedOnSignal() { LetGo(); }

int FileRemovedOnSignal::Create(const std::string& path) {
  LetGo();
  if (path.size() >= sizeof(TemporaryName::path)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &EndingSignals(), &previous);
  int fd = -1;
  // Never short of slots while SignalView writes one file at a time.
  int error = EBUSY;
  for (int slot = 0; slot < static_cast<int>(std::size(temporaryNames)); ++slot) {
    int free = kFree;
    if (temporaryNames[slot].state.compare_exchange_strong(free, kCreating)) {
      TemporaryName& name = temporaryNames[slot];
      std::memcpy(name.path, path.c_str(), path.size() + 1);
      fd = open(name.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      error = errno;
      name.state = fd >= 0 ? kHeld : kFree;
      if (fd >= 0) slot_ = slot;
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd;
}

void FileRemovedOnSignal::LetGo() {
  if (slot_ >= 0) temporaryNames[slot_].state = kFree;
  slot_ = -1;
}

bool SoxText(const std::vector<std::string>& arguments, std::string* text) {
  const std::string program = FindProgram("sox");
  int pipeEnds[2];
  if (program.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  pid_t pid = 0;
  int slot = -1;
  const bool started = StartSox(program, arguments, pipeEnds[1], pipeEnds[1], &pid, &slot);
  close(pipeEnds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got > 0) {
      text->append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeEnds[0]);
  if (!started) return false;
  const int status = WaitForSox(pid, slot);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

bool SoxRun::Run(const std::vector<std::string>& arguments, int output,
                 const std::function<void(double)>& progress, std::vector<std::string>* warnings,
                 std::string* message) {
  const std::string program = FindProgram("sox");
  if (program.empty()) {
    *message = "SoX (sox) was found neither beside SignalView nor on PATH";
    return false;
  }
  // A file gets SoX's samples from SoX itself, with no copy through a pipe;
  // anything else (a pipe read as SoX writes) through the pipe and this loop.
  struct stat target;
  const bool direct = fstat(output, &target) == 0 && S_ISREG(target.st_mode);
  int messages[2];
  int samples[2] = {-1, -1};
  if (stop_->ends[0] < 0 || pipe2(messages, O_CLOEXEC) != 0) {
    *message = "cannot start SoX";
    return false;
  }
  if (!direct && pipe2(samples, O_CLOEXEC) != 0) {
    close(messages[0]);
    close(messages[1]);
    *message = "cannot start SoX";
    return false;
  }
  pid_t pid = 0;
  int slot = -1;
  const bool started =
      StartSox(program, arguments, direct ? output : samples[1], messages[1], &pid, &slot);
  close(messages[1]);
  if (!direct) close(samples[1]);
  SoxOutput text(progress);
  bool ended = false;
  std::string keepFailure;
  if (started) {
    pollfd watched[3] = {
        {messages[0], POLLIN, 0}, {samples[0], POLLIN, 0}, {stop_->ends[0], POLLIN, 0}};
    std::vector<char> buffer(1 << 16);
    while (watched[0].fd >= 0 || watched[1].fd >= 0) {
      if (poll(watched, 3, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (watched[2].revents != 0) {
        // SoX's samples are thrown away: nothing of them needs finishing.
        kill(pid, SIGKILL);
        ended = true;
        break;
      }
      for (int k = 0; k < 2; ++k) {
        if (watched[k].fd < 0 || watched[k].revents == 0) continue;
        const ssize_t got = read(watched[k].fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          watched[k].fd = -1;
        } else if (k == 0) {
          text.Add(buffer.data(), static_cast<std::size_t>(got));
        } else if (!WriteAll(output, buffer.data(), static_cast<std::size_t>(got))) {
          keepFailure = std::string("cannot keep the converted samples: ") + std::strerror(errno);
          kill(pid, SIGKILL);
          watched[0].fd = watched[1].fd = -1;
        }
      }
    }
  }
  close(messages[0]);
  if (!direct) close(samples[0]);
  if (!started) {
    *message = "cannot start " + program;
    return false;
  }
  const int status = WaitForSox(pid, slot);
  if (ended) {
    *message = "SoX was ended before it had finished";
    return false;
  }
  *warnings = text.warnings();
  // Where SoX wrote the file, it says why a write failed (and still ends
  // with success), or the file-size limit ends it.
  if (direct && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) {
    keepFailure = std::string("cannot keep the converted samples: ") + std::strerror(EFBIG);
  } else if (direct && !text.writeFailure().empty()) {
    keepFailure = "cannot keep the converted samples: " + text.writeFailure();
  }
  if (!keepFailure.empty()) {
    *message = keepFailure;
    return false;
  }
  *message = text.Message();
  if (WIFSIGNALED(status)) {
    *message = "SoX was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace host
