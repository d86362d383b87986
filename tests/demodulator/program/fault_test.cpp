// The demodulator when the system lets it down halfway: a target that stops
// taking bytes, a console that nobody reads, a source whose read fails. The
// run goes on to its end in every case.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/demodulator/program/demodulator_program.h"
#include "tests/support/system_refusals.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x55, 0x7E};
constexpr int kFrames = 500;  // 5000 frame bytes in 7.7 MB of samples

// A recording of many frames, the frames it gives, and the console text of
// an undisturbed run over it.
class ManyFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ToneSignalOptions options;
    options.repetitions = kFrames;
    options.gapBits = 16;
    options.trailingSilence = 0.02;
    WriteFile(source_, EncodeRawS32(GenerateToneSignal(kFrame, options)));
    const ProgramResult result = RunDemodulator({source_, folder_.File("whole.bin")});
    ASSERT_EQ(result.exitCode, 0);
    for (int i = 0; i < kFrames; ++i) frames_.insert(frames_.end(), kFrame.begin(), kFrame.end());
    ASSERT_EQ(ReadFile(folder_.File("whole.bin")), frames_);
    console_ = result.output;
  }

  // Checks a run whose target took only the first `kept` bytes: every lost
  // byte is reported with the system's code, and nothing else changes.
  void ExpectLostBytesReported(const ProgramResult& result, const Bytes& target, int code,
                               std::size_t kept) {
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(target, Bytes(frames_.begin(), frames_.begin() + kept));
    const std::string message =
        "Fehler beim Schreiben in Datei (" + std::to_string(code) + ")!\r\n";
    std::string rest = result.output;
    std::size_t reports = 0;
    for (std::size_t at = rest.find(message); at != std::string::npos;
         at = rest.find(message, at)) {
      rest.erase(at, message.size());
      ++reports;
    }
    EXPECT_EQ(reports, frames_.size() - kept);
    EXPECT_TRUE(rest == console_) << "the console text but for the reports";
  }

  TempFolder folder_;
  const std::string source_ = folder_.File("frames.raw");
  Bytes frames_;
  std::string console_;
};

TEST_F(ManyFrames, FileSizeLimitLosesTheBytesBeyondIt) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  // Set for the child to inherit; this process writes nothing meanwhile.
  rlimit original;
  getrlimit(RLIMIT_FSIZE, &original);
  rlimit limited = original;
  limited.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const ProgramResult result = RunDemodulator({source_, folder_.File("limited.bin")});
  setrlimit(RLIMIT_FSIZE, &original);
  ASSERT_NE(result.exitCode, -1) << "ended by a signal";
  ExpectLostBytesReported(result, ReadFile(folder_.File("limited.bin")), EFBIG, 1024);
}

TEST_F(ManyFrames, DeviceThatFillsUpLosesTheBytesBeyondIt) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  SKIP_WITHOUT_PRIVATE_MOUNT();
  // A 4 KiB file system of the run's own, mounted where only it sees it.
  const std::string mountPoint = folder_.File("small");
  const std::string kept = folder_.File("kept.bin");
  const std::string script =
      "mkdir \"$1\" && mount -t tmpfs -o size=4k tmpfs \"$1\" || exit 99\n"
      "\"$2\" \"$3\" \"$1/out.bin\" </dev/null\n"
      "code=$?\n"
      "cp \"$1/out.bin\" \"$4\"\n"
      "exit $code\n";
  std::vector<std::string> command = PrivateMountCommand();
  command.insert(command.end(),
                 {"/bin/sh", "-c", script, "sh", mountPoint, DemodulatorProgram(), source_, kept});
  const ProgramResult result = RunProgram(command);
  ExpectLostBytesReported(result, ReadFile(kept), ENOSPC, 4096);
}

TEST_F(ManyFrames, ReadErrorEndsTheInputLikeItsEnd) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  constexpr std::size_t kGood = 3 * 1024 * 1024 + 777;
  const Bytes recording = ReadFile(source_);
  WriteFile(folder_.File("first.raw"), Bytes(recording.begin(), recording.begin() + kGood));
  const ProgramResult first = RunDemodulator({folder_.File("first.raw"), folder_.File("a.bin")});

  setenv("LD_PRELOAD", FAILING_READ_PATH, 1);
  setenv("FAILING_READ_AFTER", std::to_string(kGood).c_str(), 1);
  setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);  // the library comes before ASan's
  const ProgramResult failing = RunDemodulator({source_, folder_.File("b.bin")});
  unsetenv("LD_PRELOAD");

  EXPECT_EQ(failing.exitCode, 0);
  EXPECT_TRUE(failing.output == first.output) << "no message, the blocks before it as usual";
  EXPECT_EQ(ReadFile(folder_.File("b.bin")), ReadFile(folder_.File("a.bin")));
  EXPECT_GT(ReadFile(folder_.File("b.bin")).size(), 1000u);
}

// Started with standard streams closed (`Demodulator frames.raw out.bin <&-
// >&-`), the run's files take none of their places: the target gets the
// frames alone. (Windows numbers no files; Wine itself fails so started.)
TEST_F(ManyFrames, ClosedStandardStreamsTakeNoFile) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  for (const std::string closed : {"<&-", ">&-", "2>&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(closed);
    std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" " + closed, "sh"};
    for (const std::string& word : DemodulatorCommand({source_, folder_.File("out.bin")})) {
      command.push_back(word);
    }
    const ProgramResult result = RunProgram(command);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadFile(folder_.File("out.bin")), frames_);
  }
}

// As `Demodulator frames.raw out.bin | head -1` does: the reader goes away
// after the first line.
TEST_F(ManyFrames, ConsoleThatNobodyReadsIsDropped) {
  int console[2];
  ASSERT_EQ(pipe(console), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, console[1], 1);
  posix_spawn_file_actions_addclose(&actions, console[0]);
  posix_spawn_file_actions_addclose(&actions, console[1]);
  std::vector<std::string> command = DemodulatorCommand({source_, folder_.File("out.bin")});
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(console[1]);
  char c = 0;
  while (c != '\n' && read(console[0], &c, 1) == 1) {
  }
  close(console[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(folder_.File("out.bin")), frames_);
}

}  // namespace
