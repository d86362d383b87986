// The two-tone test-signal generator and its file encodings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

ToneSignalOptions TonesOnly() {
  ToneSignalOptions options;
  options.preambleBits = 0;
  options.leadingSilence = 0;
  options.trailingSilence = 0;
  return options;
}

// Sign changes between sample n and n + 1 for n in [begin, end).
int Crossings(const std::vector<double>& signal, std::size_t begin, std::size_t end) {
  int count = 0;
  for (std::size_t n = begin; n < end && n + 1 < signal.size(); ++n) {
    if (signal[n] * signal[n + 1] < 0) ++count;
  }
  return count;
}

std::uint32_t LittleEndian(const Bytes& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = value << 8 | bytes[at + k];
  return value;
}

// At 48 kHz a bit lasts 40 samples, over which the phase of a 1800 Hz tone
// turns by exactly 3 pi (3 crossings) and that of a 1200 Hz tone by 2 pi (2).
TEST(ToneSignal, SendsPreambleThenBytesLeastSignificantBitFirst) {
  ToneSignalOptions options;
  options.preambleBits = 5;
  options.repetitions = 2;
  options.gapBits = 3;
  const std::vector<double> signal = GenerateToneSignal({0x0D, 0x80}, options);

  const std::vector<int> preamble = {0, 1, 0, 1, 0};
  const std::vector<int> bytes = {1, 0, 1, 1, 0, 0, 0, 0,   // 0x0D
                                  0, 0, 0, 0, 0, 0, 0, 1};  // 0x80
  const std::vector<int> gap = {1, 1, 1};
  std::vector<int> sent = preamble;
  for (const auto* part : {&bytes, &gap, &bytes}) {
    sent.insert(sent.end(), part->begin(), part->end());
  }
  ASSERT_EQ(signal.size(), 480 + 40 * sent.size() + 480);
  EXPECT_TRUE(std::all_of(signal.begin(), signal.begin() + 480, [](double s) { return s == 0; }));
  EXPECT_TRUE(std::all_of(signal.end() - 480, signal.end(), [](double s) { return s == 0; }));
  // The last bit has no tone sample after it to show its final crossing.
  for (std::size_t bit = 0; bit + 1 < sent.size(); ++bit) {
    const std::size_t begin = 480 + 40 * bit;
    EXPECT_EQ(Crossings(signal, begin, begin + 40), sent[bit] == 1 ? 2 : 3) << "bit " << bit;
  }
  // Phase-continuous: no step between samples beyond what the higher tone makes.
  double largestStep = 0;
  for (std::size_t n = 481; n < signal.size() - 480; ++n) {
    largestStep = std::max(largestStep, std::abs(signal[n] - signal[n - 1]));
  }
  EXPECT_LE(largestStep, options.amplitude * 2 * 3.141592653589793 * 1800 / 48000);
}

TEST(ToneSignal, BitDurationAndToneFrequencyAtAnyRate) {
  struct Case {
    double sampleRate;
    double clockErrorPpm;
    std::uint8_t byte;  // eight bits of one tone
    std::size_t samples;
    int crossings;
  };
  const Case cases[] = {
      {48000, 0, 0x00, 320, 24},       // 40 samples a bit, 1800 Hz
      {44100, 0, 0xFF, 294, 16},       // 36.75 samples a bit, 1200 Hz
      {22050, 0, 0x00, 147, 23},       // 18.375 samples a bit
      {48000, 10000, 0xFF, 317, 16},   // 1212 bit/s: shorter
      {48000, -10000, 0xFF, 324, 16},  // 1188 bit/s: longer
  };
  for (const Case& c : cases) {
    ToneSignalOptions options = TonesOnly();
    options.sampleRate = c.sampleRate;
    options.clockErrorPpm = c.clockErrorPpm;
    const std::vector<double> signal = GenerateToneSignal({c.byte}, options);
    EXPECT_EQ(signal.size(), c.samples) << c.sampleRate << " Hz, " << c.clockErrorPpm << " ppm";
    EXPECT_NEAR(Crossings(signal, 0, signal.size()), c.crossings, 1)
        << c.sampleRate << " Hz, " << c.clockErrorPpm << " ppm";
  }
}

TEST(ToneSignal, NoiseIsSeededAndHasThePowerAskedFor) {
  ToneSignalOptions options = TonesOnly();
  options.leadingSilence = 1;  // one second of nothing but noise and DC
  options.amplitude = 0.5;
  options.snrDb = 10;
  options.dcOffset = 0.1;
  options.seed = 7;
  const std::vector<double> noise = GenerateToneSignal({}, options);
  ASSERT_EQ(noise.size(), 48000u);

  const double mean = std::accumulate(noise.begin(), noise.end(), 0.0) / noise.size();
  double power = 0;
  for (const double s : noise) power += (s - mean) * (s - mean);
  power /= noise.size();
  EXPECT_NEAR(mean, 0.1, 0.002);
  EXPECT_NEAR(power, 0.5 * 0.5 / 2 / 10, 0.0125 * 0.03);

  EXPECT_EQ(GenerateToneSignal({}, options), noise);
  // The values themselves are pinned: the same seed gives the same file with
  // every standard library.
  const Bytes raw = EncodeRawS32(noise);
  const std::int32_t first[] = {471481399, 48715180, 203061045};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(static_cast<std::int32_t>(LittleEndian(raw, 4 * k, 4)), first[k]) << "sample " << k;
  }
  options.seed = 8;
  EXPECT_NE(GenerateToneSignal({}, options), noise);
}

TEST(ToneSignal, ClipsToFullScale) {
  ToneSignalOptions options = TonesOnly();
  options.amplitude = 2;
  const std::vector<double> signal = GenerateToneSignal({0x00}, options);
  EXPECT_EQ(*std::max_element(signal.begin(), signal.end()), 1.0);
  EXPECT_EQ(*std::min_element(signal.begin(), signal.end()), -1.0);
}

TEST(SampleEncoding, RawIsLittleEndianAndFullScaleIsInt32Max) {
  const Bytes raw = EncodeRawS32({1.0, -1.0, 0.5, -0.25, 2.0});
  const Bytes expected = {0xFF, 0xFF, 0xFF, 0x7F,   // INT32_MAX
                          0x01, 0x00, 0x00, 0x80,   // -INT32_MAX
                          0x00, 0x00, 0x00, 0x40,   // 1073741823.5 rounded away from 0
                          0x00, 0x00, 0x00, 0xE0,   // -536870911.75 rounded
                          0xFF, 0xFF, 0xFF, 0x7F};  // clipped
  EXPECT_EQ(raw, expected);
}

TEST(SampleEncoding, WavIsMono16BitPcm) {
  const Bytes wav = EncodeWav16({1.0, -1.0, 0.5}, 44100);
  ASSERT_EQ(wav.size(), 44u + 6u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(LittleEndian(wav, 4, 4), 36u + 6u);
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(LittleEndian(wav, 16, 4), 16u);     // format chunk size
  EXPECT_EQ(LittleEndian(wav, 20, 2), 1u);      // PCM
  EXPECT_EQ(LittleEndian(wav, 22, 2), 1u);      // channels
  EXPECT_EQ(LittleEndian(wav, 24, 4), 44100u);  // sample rate
  EXPECT_EQ(LittleEndian(wav, 28, 4), 88200u);  // bytes per second
  EXPECT_EQ(LittleEndian(wav, 32, 2), 2u);      // block align
  EXPECT_EQ(LittleEndian(wav, 34, 2), 16u);     // bits per sample
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(LittleEndian(wav, 40, 4), 6u);
  EXPECT_EQ(Bytes(wav.begin() + 44, wav.end()), (Bytes{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x40}));
}

// The same file as one encoded from the samples written out three times.
TEST(SampleEncoding, RepeatedWavHoldsTheCopiesOneAfterAnother) {
  const std::string path = ::testing::TempDir() + "repeated.wav";
  ASSERT_TRUE(WriteRepeatedWav16(path, {1.0, -1.0, 0.5}, 44100, 3));
  std::ifstream file(path, std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, EncodeWav16({1.0, -1.0, 0.5, 1.0, -1.0, 0.5, 1.0, -1.0, 0.5}, 44100));
  std::remove(path.c_str());
}

}  // namespace
