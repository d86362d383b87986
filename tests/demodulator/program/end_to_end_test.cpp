// Generated two-tone recordings through the whole demodulator.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/demodulator/program/demodulator_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame as the demodulator writes it: sync word, payload without six 1
// bits in a row, closing 7E.
const Bytes kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x55, 0x7E};

Bytes Concatenate(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Runs the demodulator over the signal and returns the target's bytes.
Bytes Demodulate(const Bytes& transmitted, const ToneSignalOptions& options) {
  TempFolder folder;
  WriteFile(folder.File("in.raw"), EncodeRawS32(GenerateToneSignal(transmitted, options)));
  const ProgramResult result = RunDemodulator({folder.File("in.raw"), folder.File("out.bin")});
  EXPECT_EQ(result.exitCode, 0);
  return ReadFile(folder.File("out.bin"));
}

ToneSignalOptions Clean() {
  ToneSignalOptions options;
  options.trailingSilence = 0.02;  // lets the closing byte through the filter's delay
  return options;
}

TEST(EndToEnd, FrameComesOutExactly) { EXPECT_EQ(Demodulate(kFrame, Clean()), kFrame); }

TEST(EndToEnd, SwappedTonesGiveNothing) {
  ToneSignalOptions options = Clean();
  std::swap(options.oneFrequency, options.zeroFrequency);
  EXPECT_TRUE(Demodulate(kFrame, options).empty());
}

TEST(EndToEnd, FramesBackToBack) {
  const Bytes second = {0x7E, 0xAA, 0x92, 0x10, 0x20, 0x7E};
  const Bytes idle = {0xFF, 0xFF};  // 1 bits between the frames
  EXPECT_EQ(Demodulate(Concatenate({kFrame, idle, second, idle, kFrame}), Clean()),
            Concatenate({kFrame, second, kFrame}));
}

TEST(EndToEnd, FrameCutByEndOfInput) {
  ToneSignalOptions options = Clean();
  options.trailingSilence = 0;
  const Bytes sent = {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x04, 0x05};
  const Bytes received = Demodulate(sent, options);
  ASSERT_GE(received.size(), 3u);
  ASSERT_LE(received.size(), sent.size());
  EXPECT_EQ(received, Bytes(sent.begin(), sent.begin() + received.size()));
}

TEST(EndToEnd, DisturbedSignalsStillDecode) {
  struct Case {
    const char* name;
    double snrDb;
    double dcOffset;
    double clockErrorPpm;
    double amplitude;
  };
  const Case cases[] = {
      {"noise", 20, 0, 0, 0.5},
      {"dc offset", 30, 0.05, 0, 0.5},
      {"fast sender clock", 30, 0, 2000, 0.5},
      {"slow sender clock", 30, 0, -2000, 0.5},
      {"faint signal", 30, 0, 0, 1e-6},
  };
  for (const Case& c : cases) {
    ToneSignalOptions options = Clean();
    options.snrDb = c.snrDb;
    options.dcOffset = c.dcOffset;
    options.clockErrorPpm = c.clockErrorPpm;
    options.amplitude = c.amplitude;
    EXPECT_EQ(Demodulate(Concatenate({kFrame, {0xFF}, kFrame}), options),
              Concatenate({kFrame, kFrame}))
        << c.name;
  }
}

TEST(EndToEnd, WriteFailureIsReportedAndTheRunGoesOn) {
  SKIP_FOR_THE_WINDOWS_PROGRAM();
  TempFolder folder;
  WriteFile(folder.File("in.raw"), EncodeRawS32(GenerateToneSignal(kFrame, Clean())));
  const ProgramResult result = RunDemodulator({folder.File("in.raw"), "/dev/full"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string message = "Fehler beim Schreiben in Datei (28)!\r\n";
  EXPECT_EQ(Occurrences(result.output, message), kFrame.size()) << "one report per byte";
  EXPECT_EQ(result.output.substr(result.output.size() - kEndPrompt.size()), kEndPrompt);
}

}  // namespace
