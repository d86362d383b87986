// A running demodulator holds both of its files; input that arrives in
// pieces (a pipe) gives the same frames as a file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/demodulator/program/demodulator_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

// A demodulator reading from a FIFO that this test feeds.
class FedDemodulator {
 public:
  FedDemodulator(const std::string& fifo, const std::string& target) {
    mkfifo(fifo.c_str(), 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = DEMODULATOR_PATH;
    std::string source = fifo;
    std::string output = target;
    char* argv[] = {program.data(), source.data(), output.data(), nullptr};
    posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    feed_ = open(fifo.c_str(), O_WRONLY);  // returns once the demodulator has opened it
  }

  void Feed(const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
      const ssize_t written = write(feed_, bytes, size);
      ASSERT_GT(written, 0);
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
  }

  int Finish() {
    close(feed_);
    int status = 0;
    waitpid(pid_, &status, 0);
    return WEXITSTATUS(status);
  }

 private:
  pid_t pid_ = 0;
  int feed_ = -1;
};

bool HeldByAnotherProcess(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return held;
}

TEST(FileSharing, FilesOfARunningDemodulatorCannotBeOpened) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  TempFolder folder;
  const std::string target = folder.File("frames.bin");
  FedDemodulator running(folder.File("feed"), target);
  const std::vector<std::uint8_t> block(1024, 0);
  running.Feed(block.data(), block.size());
  for (int tries = 0; tries < 500 && !HeldByAnotherProcess(target); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(HeldByAnotherProcess(target));

  const std::string other = folder.File("other.raw");
  WriteFile(other, block);
  const ProgramResult asSource = RunDemodulator({target, folder.File("x.bin")});
  EXPECT_EQ(asSource.output, SourceRefused(target, EWOULDBLOCK));
  const ProgramResult asTarget = RunDemodulator({other, target});
  EXPECT_EQ(asTarget.output, TargetRefused(target));
  EXPECT_EQ(asTarget.exitCode, 255);

  EXPECT_EQ(running.Finish(), 0);
}

TEST(FileSharing, InputInPiecesGivesTheSameFrames) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  const std::vector<std::uint8_t> frame = {0x7E, 0xAA, 0x92, 0x11, 0x22, 0x33, 0x7E};
  ToneSignalOptions options;
  options.trailingSilence = 0.02;
  const std::vector<std::uint8_t> signal = EncodeRawS32(GenerateToneSignal(frame, options));

  TempFolder folder;
  WriteFile(folder.File("whole.raw"), signal);
  ASSERT_EQ(RunDemodulator({folder.File("whole.raw"), folder.File("whole.bin")}).exitCode, 0);
  ASSERT_EQ(ReadFile(folder.File("whole.bin")), frame);

  FedDemodulator piecewise(folder.File("feed"), folder.File("pieces.bin"));
  // Pieces that cut samples apart; the pauses let each reach the reader alone.
  const std::size_t sizes[] = {1023, 5, 2, 1, 1021, 3, 4097};
  std::size_t at = 0;
  for (std::size_t i = 0; at < signal.size(); ++i) {
    const std::size_t size = std::min(sizes[i % std::size(sizes)], signal.size() - at);
    piecewise.Feed(signal.data() + at, size);
    at += size;
    if (i < 40) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(piecewise.Finish(), 0);
  EXPECT_EQ(ReadFile(folder.File("pieces.bin")), frame);
}

}  // namespace
