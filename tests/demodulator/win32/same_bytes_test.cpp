// The Windows builds turn each input into the same bytes as the Linux
// builds. Noisy signals make the demodulator's result hang on every single
// decision of its stages.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "tests/demodulator/program/demodulator_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr double kNoNoise = std::numeric_limits<double>::infinity();

Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// Random frames, each sync word, random payload and closing 7E.
Bytes RandomFrames(int count, std::uint32_t seed) {
  Bytes frames;
  const Bytes payload = RandomBytes(static_cast<std::size_t>(count) * 12, seed);
  for (int i = 0; i < count; ++i) {
    frames.insert(frames.end(), {0x7E, 0xAA, 0x92});
    frames.insert(frames.end(), payload.begin() + i * 12, payload.begin() + (i + 1) * 12);
    frames.insert(frames.end(), {0x7E, 0xFF});
  }
  return frames;
}

ToneSignalOptions Disturbed(double snrDb, double clockErrorPpm, std::uint32_t seed) {
  ToneSignalOptions options;
  options.snrDb = snrDb;
  options.clockErrorPpm = clockErrorPpm;
  options.seed = seed;
  options.trailingSilence = 0.02;
  return options;
}

TEST(SameBytes, DemodulatorsAgree) {
  struct Case {
    const char* name;
    Bytes input;
  };
  const Case cases[] = {
      {"random bytes", RandomBytes(100001, 11)},
      {"clean frames",
       EncodeRawS32(GenerateToneSignal(RandomFrames(8, 12), Disturbed(kNoNoise, 0, 1)))},
      {"noisy frames",
       EncodeRawS32(GenerateToneSignal(RandomFrames(16, 13), Disturbed(13, 1500, 2)))},
      {"marginal signal",
       EncodeRawS32(GenerateToneSignal(RandomFrames(16, 14), Disturbed(9, -2500, 3)))},
      {"16-bit WAV file read as raw samples",
       EncodeWav16(GenerateToneSignal(RandomFrames(4, 15), Disturbed(20, 0, 4)), 48000)},
  };
  std::size_t bytesCompared = 0;
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder.File("in.raw"), c.input);
    // Built beside these tests, DEMODULATOR_PATH is the Linux program.
    const ProgramResult onLinux =
        RunProgram({DEMODULATOR_PATH, folder.File("in.raw"), folder.File("linux.bin")});
    const ProgramResult onWindows =
        RunDemodulator({folder.File("in.raw"), folder.File("windows.bin")});
    EXPECT_EQ(onWindows.exitCode, onLinux.exitCode) << c.name;
    EXPECT_EQ(onWindows.output, onLinux.output) << c.name;
    const Bytes fromLinux = ReadFile(folder.File("linux.bin"));
    EXPECT_EQ(ReadFile(folder.File("windows.bin")), fromLinux) << c.name;
    bytesCompared += fromLinux.size();
  }
  EXPECT_GT(bytesCompared, 200u) << "the inputs must give frames to compare";
}

// The stand-in decoder that is shipped beside Demodulator.exe.
TEST(SameBytes, StandInDecodersAgree) {
  TempFolder linuxFolder;
  TempFolder windowsFolder;
  const Bytes frames = RandomFrames(8, 21);
  WriteFile(linuxFolder.File("raw_beacon_data.bin"), frames);
  WriteFile(windowsFolder.File("raw_beacon_data.bin"), frames);
  EXPECT_EQ(RunProgram({DECODER_DEMO_PATH}, linuxFolder.path()).exitCode, 0);
  EXPECT_EQ(RunProgram({WINE_PATH, WINDOWS_DECODER_DEMO_PATH}, windowsFolder.path()).exitCode, 0);
  const Bytes beaconText = ReadFile(linuxFolder.File("beacon.txt"));
  EXPECT_FALSE(beaconText.empty());
  EXPECT_EQ(ReadFile(windowsFolder.File("beacon.txt")), beaconText);
}

}  // namespace
