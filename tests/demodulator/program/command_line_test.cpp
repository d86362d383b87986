// The demodulator's outside face: arguments, messages, exit codes and file
// handling, checked by running the program with standard input closed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/demodulator/program/demodulator_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

constexpr int kFailure = 255;  // -1 as the shell sees it

TEST(CommandLine, WrongArgumentCountPrintsUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"a"}, {"a", "b", "c"}}) {
    const ProgramResult result = RunDemodulator(arguments);
    EXPECT_EQ(result.output, WrongCount()) << arguments.size();
    EXPECT_EQ(result.exitCode, kFailure);
  }
}

TEST(CommandLine, UnopenableSourceShowsNameAndSystemCode) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  TempFolder folder;
  mkdir(folder.File("folder").c_str(), 0755);
  struct Case {
    std::string source;
    int code;
  };
  const Case cases[] = {
      {folder.File("missing.raw"), 2},
      {folder.File("folder"), 21},
      {folder.File("n\xc3\xa4me mit Leerzeichen.raw"), 2},  // UTF-8 printed as given
      {folder.File(std::string(300, 'x')), 36},             // name too long for the system
  };
  for (const Case& c : cases) {
    const std::string target = folder.File("out.bin");
    const ProgramResult result = RunDemodulator({c.source, target});
    EXPECT_EQ(result.output, SourceRefused(c.source, c.code));
    EXPECT_EQ(result.exitCode, kFailure);
    EXPECT_FALSE(FileExists(target)) << "the target must not be touched";
  }
}

TEST(CommandLine, LongNamesAreKeptWhole) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  TempFolder folder;
  const std::string longName = std::string(200, 'q') + ".raw";
  mkdir(folder.File(std::string(200, 'd')).c_str(), 0755);
  const std::string source = folder.File(std::string(200, 'd') + "/" + longName);
  WriteFile(source, std::vector<std::uint8_t>(8, 0));
  const std::string target = folder.File(std::string(200, 'd') + "/" + longName + ".bin");
  ASSERT_GT(target.size(), 400u);
  const ProgramResult result = RunDemodulator({source, target});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(FileExists(target));
}

TEST(CommandLine, UncreatableTargetIsReportedWithoutCode) {
  TempFolder folder;
  const std::string source = folder.File("in.raw");
  const std::vector<std::uint8_t> sourceBytes(100, 7);
  WriteFile(source, sourceBytes);
  mkdir(folder.File("folder").c_str(), 0755);
  for (const std::string& target :
       {folder.File("folder"), folder.File("no/such/folder.bin"), source}) {
    const ProgramResult result = RunDemodulator({source, target});
    EXPECT_EQ(result.output, TargetRefused(target));
    EXPECT_EQ(result.exitCode, kFailure);
  }
  EXPECT_EQ(ReadFile(source), sourceBytes) << "the source named again as target stays as it was";
}

TEST(BlockLoop, OneProgressLinePerBlock) {
  struct Case {
    std::size_t sourceBytes;
    std::string progress;
  };
  const Case cases[] = {
      {0, ""},
      {2500,
       ProgressLine(1, 1024, 1024) + ProgressLine(2, 1024, 2048) + ProgressLine(3, 452, 2500)},
      {2048, ProgressLine(1, 1024, 1024) + ProgressLine(2, 1024, 2048)},
      {1027, ProgressLine(1, 1024, 1024) + ProgressLine(2, 3, 1027)},
      {3, ProgressLine(1, 3, 3)},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string source = folder.File("silence.raw");
    const std::string target = folder.File("frames.bin");
    WriteFile(source, std::vector<std::uint8_t>(c.sourceBytes, 0));
    WriteFile(target, {1, 2, 3});  // an existing target is cut to length 0
    const ProgramResult result = RunDemodulator({source, target});
    EXPECT_EQ(result.output, c.progress + kEndPrompt) << c.sourceBytes;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(ReadFile(target).empty());
  }
}

TEST(BlockLoop, AnySampleValuesAreAccepted) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(200000);
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
  std::vector<std::uint8_t> extremes;
  for (int i = 0; i < 5000; ++i) {
    // INT32_MIN and INT32_MAX in turn, little-endian
    const std::uint8_t high = i % 2 ? 0x80 : 0x7F;
    const std::uint8_t low = i % 2 ? 0x00 : 0xFF;
    extremes.insert(extremes.end(), {low, low, low, high});
  }
  // A WAV file given directly: its header is read as samples like the rest.
  const std::vector<std::uint8_t> wav =
      EncodeWav16(GenerateToneSignal({0x7E, 0xAA, 0x92, 0x7E}, ToneSignalOptions{}), 48000);
  for (const std::vector<std::uint8_t>& input : {noise, extremes, wav}) {
    TempFolder folder;
    WriteFile(folder.File("in.raw"), input);
    const ProgramResult result = RunDemodulator({folder.File("in.raw"), folder.File("out.bin")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.substr(result.output.size() - kEndPrompt.size()), kEndPrompt);
  }
}

}  // namespace
