// The programs that open their standard streams first, started with some of
// them closed: each writes exactly what it writes with all three open, into
// its file or onto standard output where that is open. And writes that the
// system refuses (a full disk, a reader that left, a file-size limit): each
// is an error with its reason, never an end by a signal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/sample_encoding.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

struct Case {
  std::vector<std::string> command;
  std::string output;  // the file it writes, "" for standard output only
};

TEST(StandardStreams, ClosedOnesAreTakenByNoFile) {
  TempFolder work;
  const std::vector<std::uint8_t> frame = {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x7E};
  ToneSignalOptions options;
  options.repetitions = 20;
  WriteFile(work.File("in.raw"), EncodeRawS32(GenerateToneSignal(frame, options)));
  WriteFile(work.File("raw_beacon_data.bin"),
            {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x7E, 0x7E, 0xAA, 0x92});
  const std::vector<Case> cases = {
      {{DECODER_DEMO_PATH}, "beacon.txt"},
      {{TONEGEN_PATH, "--bytes", "7E AA 92 01 7E", "-o", "out.raw"}, "out.raw"},
      {{SIGNALVIEW_PATH, "--raw", "--json", "in.raw"}, ""},
      {{SIGNALVIEW_PATH, "--raw", "--report", "out.png", "in.raw"}, "out.png"},
  };
  for (const Case& test : cases) {
    const ProgramResult expected = RunProgram(test.command, work.path());
    ASSERT_EQ(expected.exitCode, 0) << test.command[0];
    const std::string file = test.output.empty() ? "" : ReadText(work.File(test.output));
    for (const std::string closed : {"<&-", ">&-", "2>&-", "<&- >&- 2>&-"}) {
      SCOPED_TRACE(test.command[0] + " " + test.command.back() + " " + closed);
      std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" " + closed, "sh"};
      command.insert(command.end(), test.command.begin(), test.command.end());
      const ProgramResult result = RunProgram(command, work.path());
      EXPECT_EQ(result.exitCode, 0);
      if (!test.output.empty()) {
        EXPECT_TRUE(ReadText(work.File(test.output)) == file);
      }
      if (closed.find(">&-") == std::string::npos) {
        EXPECT_EQ(result.output, expected.output);
      }
    }
  }
}

// Text for standard output that cannot be written gives a message with the
// reason and exit 1, however small it is (all of it waits in the buffer
// until the end) or large (it fails while it is written), and whatever the
// exit code would have been (3: --repair finds nothing better).
TEST(StandardStreams, UnwritableOutputFails) {
  TempFolder work;
  ToneSignalOptions options;
  options.repetitions = 5;
  WriteFile(work.File("in.raw"),
            EncodeRawS32(GenerateToneSignal({0x7E, 0xAA, 0x92, 0x7E}, options)));
  options.repetitions = 400;
  WriteFile(work.File("many.raw"),
            EncodeRawS32(GenerateToneSignal({0x7E, 0xAA, 0x92, 0x7E}, options)));
  const std::vector<std::vector<std::string>> commands = {
      {SIGNALVIEW_PATH, "--raw", "--json", "in.raw"},
      {SIGNALVIEW_PATH, "--raw", "--summary", "in.raw"},
      {SIGNALVIEW_PATH, "--raw", "--json", "many.raw"},
      {SIGNALVIEW_PATH, "--raw", "--summary", "many.raw"},
      {SIGNALVIEW_PATH, "--raw", "--repair", "out.wav", "in.raw"},
      {SIGNALVIEW_PATH, "--help"},
      {DECODER_DEMO_PATH, "--version"},
      {BRANNOCK_PATH, "--help"},
  };
  for (const std::vector<std::string>& program : commands) {
    SCOPED_TRACE(program[0] + " " + program[1] + " " + program.back());
    std::vector<std::string> command = {"/bin/sh", "-c", "\"$@\" 2>&1 >/dev/full", "sh"};
    command.insert(command.end(), program.begin(), program.end());
    const ProgramResult result = RunProgram(command, work.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("cannot write the standard output: No space left on device"),
              std::string::npos)
        << result.output;
  }
}

// Runs a program whose standard output is a pipe that nobody reads any more
// (its reader closed it before the program began); what it says on standard
// error and its exit code, -1 when a signal ended it.
ProgramResult RunIntoClosedPipe(const std::vector<std::string>& program, const std::string& folder) {
  int ends[2];
  if (pipe(ends) != 0) return {-1, "pipe failed"};
  close(ends[0]);
  std::vector<std::string> command = {"/bin/sh", "-c", "exec 2>&1 >&" + std::to_string(ends[1]) +
                                                           " \"$@\"",
                                      "sh"};
  command.insert(command.end(), program.begin(), program.end());
  const ProgramResult result = RunProgram(command, folder);
  close(ends[1]);
  return result;
}

// Standard output whose reader has gone gives exit 1 and the reason, never
// an end by SIGPIPE, however much there was to write.
TEST(StandardStreams, OutputWhoseReaderLeftFails) {
  TempFolder work;
  ToneSignalOptions options;
  options.repetitions = 400;
  WriteFile(work.File("many.raw"),
            EncodeRawS32(GenerateToneSignal({0x7E, 0xAA, 0x92, 0x7E}, options)));
  struct Case {
    std::vector<std::string> command;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{SIGNALVIEW_PATH, "--raw", "--summary", "many.raw"},
       "SignalView: cannot write the standard output: Broken pipe\n"},
      {{SIGNALVIEW_PATH, "--raw", "--json", "many.raw"},
       "SignalView: cannot write the standard output: Broken pipe\n"},
      {{TONEGEN_PATH, "--help"}, "tonegen: cannot write the standard output: Broken pipe\n"},
      {{TONEGEN_PATH, "--bytes", "7E AA 92 01 7E", "--repeat", "20", "-o", "/dev/stdout"},
       "tonegen: cannot write /dev/stdout: Broken pipe\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.command[0] + " " + test.command[1]);
    const ProgramResult result = RunIntoClosedPipe(test.command, work.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, test.message);
  }
}

// Under a file-size limit (ulimit -f) a write past it is an error like a
// full disk: a message that says so and exit 1 (2 where it is SignalView's
// converted copy of the recording that cannot be kept), never an end by
// SIGXFSZ, and nothing half-written left behind, in the folder or in the
// folder for temporary files.
TEST(StandardStreams, FileSizeLimitIsAnErrorThatLeavesNothing) {
  TempFolder work;
  ToneSignalOptions options;
  options.repetitions = 60;
  const std::vector<std::uint8_t> frame = {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x7E};
  WriteFile(work.File("in.wav"), EncodeWav16(GenerateToneSignal(frame, options), 48000));
  std::vector<std::uint8_t> frames;
  for (int k = 0; k < 200; ++k) frames.insert(frames.end(), frame.begin(), frame.end());
  WriteFile(work.File("raw_beacon_data.bin"), frames);
  std::filesystem::create_directory(work.File("tmp"));
  struct Case {
    std::vector<std::string> command;
    int exitCode;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{TONEGEN_PATH, "--bytes", "7E AA 92 01 7E", "--repeat", "60", "-o", "t.raw"},
       1,
       "tonegen: cannot write t.raw: File too large\n"},
      {{DECODER_DEMO_PATH}, 1, "decoder_demo: cannot write beacon.txt\n"},
      {{SIGNALVIEW_PATH, "--summary", "in.wav"},
       2,
       "SignalView: cannot read in.wav with SoX: cannot keep the converted samples: File too "
       "large\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.command[0]);
    // 64 blocks of 512 bytes: 32 KiB.
    std::vector<std::string> command = {"/bin/sh", "-c", "ulimit -f 64 && TMPDIR=tmp exec \"$@\" 2>&1",
                                        "sh"};
    command.insert(command.end(), test.command.begin(), test.command.end());
    const ProgramResult result = RunProgram(command, work.path());
    EXPECT_EQ(result.exitCode, test.exitCode);
    EXPECT_EQ(result.output, test.message);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(work.path())) {
      left.push_back(entry.path().lexically_relative(work.path()).string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"in.wav", "raw_beacon_data.bin", "tmp"}));
  }
}

}  // namespace
