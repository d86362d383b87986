// The programs that open their standard streams first, started with some of
// them closed: each writes exactly what it writes with all three open, into
// its file or onto standard output where that is open.

#include <gtest/gtest.h>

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

}  // namespace
