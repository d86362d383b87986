#include "shell/console_window_posix.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "common/write_signals.h"

extern char** environ;

namespace {

// Run by the terminal as /bin/sh -c HELPER brannock-console REPORT FOLDER
// PROGRAM ARGUMENT...: titles the window with the program's name (control
// characters taken out), changes to Brannock's working folder FOLDER (an
// absolute path: the terminal may have started it anywhere, and the
// program's command line names its files relative to that folder), reports
// "started" and, once the program has ended with the window's input and
// output, "ended CODE". Where it cannot change to the folder it reports
// "refused" and runs nothing. A helper that finds no report to write to
// runs nothing: Brannock has given up on the window and starts the program
// itself, or has ended. Where nobody reads the report any more the program
// still runs: the reports ignore SIGPIPE, the program does not.
constexpr char kHelper[] =
    "report=$1 folder=$2\n"
    "shift 2\n"
    "printf '\\033]0;%s\\007' \"$(printf '%s' \"$1\" | tr -d '\\000-\\037\\177')\"\n"
    "command exec 3>\"$report\" || exit 1\n"
    "trap '' PIPE\n"
    "cd -P -- \"$folder\" 2>/dev/null && [ \"$(pwd -P)\" = \"$folder\" ] ||"
    " { echo refused >&3; exit 1; }\n"
    "echo started >&3\n"
    "trap - PIPE\n"
    "\"$@\" 3>&-\n"
    "code=$?\n"
    "trap '' PIPE\n"
    "echo \"ended $code\" >&3\n";

constexpr char kStarted[] = "started\n";
constexpr char kRefused[] = "refused\n";
constexpr char kEnded[] = "ended ";

// How long a terminal that ended well before its helper started is given
// for the helper to start: one that hands its window to a server ends at
// once, and the server may take a while to show it. Then the window counts
// as one that shows nothing.
constexpr std::chrono::seconds kHandedOnWindowWait(10);

// How long a terminal is given to start the helper at all: one that stays
// open without running it (it cannot, or it waits for something) is then
// given up.
constexpr std::chrono::seconds kHelperStartWait(20);

// The report folders that exist, so that a signal that ends Brannock
// removes them first; each slot holds a folder's path or is free.
struct ReportFolder {
  std::atomic<bool> held{false};
  char folder[PATH_MAX];
  char report[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free);
ReportFolder reportFolders[8];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveReportsAndEnd(int signal) {
  for (ReportFolder& slot : reportFolders) {
    if (!slot.held.load()) continue;
    unlink(slot.report);
    rmdir(slot.folder);
  }
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// From the first window on, a signal that ends Brannock removes the report
// folders first; one ignored by whoever started Brannock stays ignored.
void RemoveReportsOnSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : kEndingSignals) {
    struct sigaction action;
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) continue;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveReportsAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

// The slot noted for the folder, or -1 when all are taken or the path is
// too long (that folder is then left by a signal).
int NoteReportFolder(const std::string& folder, const std::string& report) {
  if (report.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < static_cast<int>(std::size(reportFolders)); ++slot) {
    ReportFolder& note = reportFolders[slot];
    if (note.held.load()) continue;
    std::memcpy(note.folder, folder.c_str(), folder.size() + 1);
    std::memcpy(note.report, report.c_str(), report.size() + 1);
    note.held = true;
    return slot;
  }
  return -1;
}

// Terminals whose helper has ended before they did; each is waited for
// later, so that none stays a zombie.
std::vector<pid_t>& EndingTerminals() {
  static std::vector<pid_t> terminals;
  return terminals;
}

void WaitForEndedTerminals() {
  std::vector<pid_t>& terminals = EndingTerminals();
  for (auto terminal = terminals.begin(); terminal != terminals.end();) {
    const pid_t result = waitpid(*terminal, nullptr, WNOHANG);
    terminal = result == 0 ? terminal + 1 : terminals.erase(terminal);
  }
}

bool IsSet(const char* name) {
  const char* const value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The terminal programs to try, in order; none without a display.
std::vector<std::string> TerminalPrograms() {
  if (IsSet("BRANNOCK_TEST_NO_TERMINAL")) return {};
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) return {};
  std::vector<std::string> terminals;
  if (IsSet("TERMINAL")) terminals.push_back(std::getenv("TERMINAL"));
  terminals.push_back("x-terminal-emulator");
  terminals.push_back("xterm");
  return terminals;
}

std::string TemporaryFolderTemplate() {
  const char* const tmpdir = std::getenv("TMPDIR");
  const std::string base = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
  return base + "/brannock-console-XXXXXX";
}

// The terminal program looked for on PATH; 0 when it cannot be started.
pid_t SpawnWithoutInput(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  InitChildSignalDefaults(&attributes);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed != 0 ? 0 : pid;
}

}  // namespace

std::unique_ptr<ConsoleWindow> ConsoleWindow::Start(const std::string& program,
                                                    const std::vector<std::string>& arguments) {
  WaitForEndedTerminals();
  const std::vector<std::string> terminals = TerminalPrograms();
  if (terminals.empty()) return nullptr;
  char* const here = getcwd(nullptr, 0);
  if (here == nullptr) return nullptr;
  const std::string workingFolder = here;
  std::free(here);
  RemoveReportsOnSignals();
  std::string folder = TemporaryFolderTemplate();
  if (mkdtemp(folder.data()) == nullptr) return nullptr;
  const std::string report = folder + "/report";
  // Opened before the terminal starts, so that the helper's open for
  // writing never waits.
  const int fifo = mkfifo(report.c_str(), 0600) == 0
                       ? open(report.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                       : -1;
  if (fifo < 0) {
    unlink(report.c_str());
    rmdir(folder.c_str());
    return nullptr;
  }
  pid_t pid = 0;
  for (const std::string& terminal : terminals) {
    std::vector<std::string> terminalArguments = {
        terminal, "-e", "/bin/sh", "-c", kHelper, "brannock-console", report, workingFolder, program};
    terminalArguments.insert(terminalArguments.end(), arguments.begin() + 1, arguments.end());
    pid = SpawnWithoutInput(std::move(terminalArguments));
    if (pid != 0) break;
  }
  std::unique_ptr<ConsoleWindow> window(new ConsoleWindow(folder, fifo, pid));
  if (pid == 0) return nullptr;  // the window's destructor cleans up
  window->slot_ = NoteReportFolder(folder, report);
  window->started_ = std::chrono::steady_clock::now();
  return window;
}

ConsoleWindow::~ConsoleWindow() {
  // Gone from the folder before it is closed: a helper that comes only
  // now finds no report to write to and runs nothing.
  RemoveReport();
  close(fifo_);
  if (terminal_ != 0) EndingTerminals().push_back(terminal_);
}

void ConsoleWindow::RemoveReport() {
  if (folder_.empty()) return;
  unlink((folder_ + "/report").c_str());
  rmdir(folder_.c_str());
  folder_.clear();
  if (slot_ >= 0) reportFolders[slot_].held = false;
  slot_ = -1;
}

bool ConsoleWindow::ReadReport() {
  for (;;) {
    char buffer[64];
    const ssize_t count = read(fifo_, buffer, sizeof buffer);
    if (count > 0) {
      report_.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

ConsoleWindow::State ConsoleWindow::Poll(std::int32_t* exitCode) {
  WaitForEndedTerminals();
  if (terminal_ != 0) {
    int status = 0;
    const pid_t result = waitpid(terminal_, &status, WNOHANG);
    if (result == terminal_) terminalStatus_ = status;
    if (result != 0 && !(result < 0 && errno == EINTR)) {
      terminal_ = 0;
      terminalEnded_ = std::chrono::steady_clock::now();
    }
  }
  bool writerGone = ReadReport();
  if (report_ == kRefused) {
    RemoveReport();
    return State::kNoWindow;
  }
  bool started = report_.compare(0, sizeof kStarted - 1, kStarted) == 0;
  const auto now = std::chrono::steady_clock::now();
  const bool handedOnWindowLate = terminal_ == 0 && WIFEXITED(terminalStatus_) &&
                                  WEXITSTATUS(terminalStatus_) == 0 &&
                                  now - terminalEnded_ >= kHandedOnWindowWait;
  const bool helperLate = terminal_ != 0 && now - started_ >= kHelperStartWait;
  if (!started && (handedOnWindowLate || helperLate)) {
    // No helper can open the report from now on; one that has opened it
    // is about to say "started", and holds it open until the end.
    RemoveReport();
    writerGone = ReadReport();
    started = report_.compare(0, sizeof kStarted - 1, kStarted) == 0;
    if (!started && writerGone) {
      givenUp_ = helperLate;
      return State::kNoWindow;
    }
    if (!started) return State::kRunning;
  }
  if (started) {
    // Both ends of the FIFO are open and no other helper is to open it, so
    // it leaves the file system now: whatever ends Brannock from here on,
    // nothing of the window stays behind.
    RemoveReport();
    const std::string rest = report_.substr(sizeof kStarted - 1);
    if (rest.compare(0, sizeof kEnded - 1, kEnded) == 0 && rest.back() == '\n') {
      *exitCode = std::atoi(rest.c_str() + sizeof kEnded - 1);
      return State::kEnded;
    }
    return writerGone ? State::kEnded : State::kRunning;
  }
  // A terminal that failed before its helper started shows nothing; one
  // that ended well may have handed the window to its server, which is
  // waited for above.
  const bool terminalFailed =
      terminal_ == 0 && !(WIFEXITED(terminalStatus_) && WEXITSTATUS(terminalStatus_) == 0);
  return terminalFailed ? State::kNoWindow : State::kRunning;
}
