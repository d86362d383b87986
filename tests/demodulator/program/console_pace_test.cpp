// How the console text reaches a terminal: a live source shows every block
// as it arrives, a file on disk gives the same text in a few large pieces,
// and whatever the pace, all of it is there before the program waits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/demodulator/program/demodulator_program.h"
#include "tests/support/temp_folder.h"

namespace {

// Starts the demodulator with standard input and output on the given files.
pid_t Start(const std::vector<std::string>& arguments, int input, int output) {
  std::vector<std::string> command{DemodulatorProgram()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A pseudo-terminal in raw mode, so that the text arrives as written, with
// the demodulator on its far side.
class Terminal {
 public:
  Terminal() {
    near_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (near_ < 0) return;
    grantpt(near_);
    unlockpt(near_);
    far_ = open(ptsname(near_), O_RDWR | O_NOCTTY);
    termios mode;
    tcgetattr(far_, &mode);
    cfmakeraw(&mode);
    tcsetattr(far_, TCSANOW, &mode);
  }
  ~Terminal() {
    if (near_ >= 0) close(near_);
    if (far_ >= 0) close(far_);
  }

  bool available() const { return near_ >= 0; }

  bool Run(const std::vector<std::string>& arguments) {
    pid_ = Start(arguments, far_, far_);
    close(far_);
    far_ = -1;
    return pid_ > 0;
  }

  // Reads until the text shown so far ends with `expected`, or until
  // nothing more comes for two seconds; true if it came.
  bool Shows(const std::string& expected) {
    char buffer[4096];
    while (!EndsWith(shown_, expected)) {
      pollfd ready = {near_, POLLIN, 0};
      if (poll(&ready, 1, 2000) != 1) return false;
      const ssize_t got = read(near_, buffer, sizeof buffer);
      if (got <= 0) return false;
      shown_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  bool Waiting() {
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0;
  }

  // Presses Enter and returns the exit code.
  int PressEnter() {
    EXPECT_EQ(write(near_, "\n", 1), 1);
    int status = 0;
    waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& shown() const { return shown_; }

 private:
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  int near_ = -1;
  int far_ = -1;
  pid_t pid_ = -1;
  std::string shown_;
};

TEST(ConsolePace, LiveSourceShowsEveryBlockAsItArrives) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  TempFolder folder;
  const std::string fifo = folder.File("live");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Terminal terminal;
  if (!terminal.available()) GTEST_SKIP() << "no pseudo-terminals here";
  ASSERT_TRUE(terminal.Run({fifo, folder.File("out.bin")}));
  const int feed = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(feed, 0);
  const std::vector<char> block(1024, 0);
  for (int n = 1; n <= 4; ++n) {
    ASSERT_EQ(write(feed, block.data(), block.size()), 1024);  // one atomic piece
    EXPECT_TRUE(terminal.Shows(ProgressLine(n, 1024, 1024L * n))) << "block " << n;
  }
  close(feed);
  EXPECT_TRUE(terminal.Shows(kEndPrompt));
  EXPECT_EQ(terminal.PressEnter(), 0);
}

TEST(ConsolePace, WholeTextIsShownBeforeTheWait) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  TempFolder folder;
  const std::string source = folder.File("in.raw");
  WriteFile(source, std::vector<std::uint8_t>(2500, 0));
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
    int exitCode;
  };
  const Case cases[] = {
      {{}, WrongCount(), 255},
      {{source, folder.File("out.bin")},
       ProgressLine(1, 1024, 1024) + ProgressLine(2, 1024, 2048) + ProgressLine(3, 452, 2500) +
           kEndPrompt,
       0},
      {{source, folder.path()}, TargetRefused(folder.path()), 255},
  };
  for (const Case& c : cases) {
    Terminal terminal;
    if (!terminal.available()) GTEST_SKIP() << "no pseudo-terminals here";
    ASSERT_TRUE(terminal.Run(c.arguments));
    EXPECT_TRUE(terminal.Shows(c.text)) << c.text;
    EXPECT_EQ(terminal.shown(), c.text);
    EXPECT_TRUE(terminal.Waiting());
    EXPECT_EQ(terminal.PressEnter(), c.exitCode);
  }
}

// Ten minutes of audio from a file on disk: 112 500 progress lines. A
// socket of records keeps every write the program makes apart.
TEST(ConsolePace, FileOnDiskGivesTheTextInLargePieces) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  TempFolder folder;
  const std::string source = folder.File("silence.raw");
  constexpr long kBlocks = 112500;
  const int silence = open(source.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(ftruncate(silence, kBlocks * 1024), 0);  // zeros that take no room on disk
  close(silence);
  std::string expected;
  for (long n = 1; n <= kBlocks; ++n) expected += ProgressLine(static_cast<int>(n), 1024, n * 1024);
  expected += kEndPrompt;

  int records[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, records), 0);
  const int noInput = open("/dev/null", O_RDONLY);
  const pid_t pid = Start({source, folder.File("out.bin")}, noInput, records[1]);
  close(records[1]);
  close(noInput);

  std::string text;
  std::size_t writes = 0;
  std::vector<char> record(1 << 20);
  ssize_t got;
  while ((got = recv(records[0], record.data(), record.size(), 0)) > 0) {
    text.append(record.data(), static_cast<std::size_t>(got));
    ++writes;
  }
  close(records[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(text == expected);
  EXPECT_LE(writes, expected.size() / (16 * 1024)) << "pieces of tens of KiB";
}

}  // namespace
