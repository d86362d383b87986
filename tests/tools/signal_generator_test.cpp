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
    double bitRate;
    std::uint8_t byte;  // eight bits of one tone
    std::size_t samples;
    int crossings;
  };
  const Case cases[] = {
      {48000, 0, 1200, 0x00, 320, 24},       // 40 samples a bit, 1800 Hz
      {44100, 0, 1200, 0xFF, 294, 16},       // 36.75 samples a bit, 1200 Hz
      {22050, 0, 1200, 0x00, 147, 23},       // 18.375 samples a bit
      {48000, 10000, 1200, 0xFF, 317, 16},   // 1212 bit/s: shorter
      {48000, -10000, 1200, 0xFF, 324, 16},  // 1188 bit/s: longer
      {48000, 0, 600, 0xFF, 640, 32},        // twice as long, the same tone
      {48000, 0, 2400, 0x00, 160, 12},       // half as long
  };
  for (const Case& c : cases) {
    ToneSignalOptions options = TonesOnly();
    options.sampleRate = c.sampleRate;
    options.clockErrorPpm = c.clockErrorPpm;
    options.bitRate = c.bitRate;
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

// Made in pieces of any size, the signal is the same as made at once: every
// fault keeps its state from one piece to the next.
TEST(ToneSignal, MadeInPiecesIsTheWholeSignal) {
  ToneSignalOptions options;
  options.repetitions = 3;
  options.snrDb = 15;
  options.noiseColour = NoiseColour::kBand;
  options.driftHz = 40;
  options.humFrequency = 50;
  options.echoDelay = 0.001;
  options.echoGain = 0.4;
  options.overlapDelay = 0.01;
  options.dropouts = {{0.02, 0.003}};
  options.clicksPerSecond = 200;
  options.wowHz = 4;
  options.wowPercent = 1;
  const Bytes bytes = {0x7E, 0xAA, 0x92};
  const std::vector<double> whole = GenerateToneSignal(bytes, options);
  ToneSignal signal(bytes, options);
  ASSERT_EQ(signal.Size(), whole.size());
  std::vector<double> pieces;
  double piece[7];
  for (std::size_t made; (made = signal.Next(piece, 7)) > 0;) {
    pieces.insert(pieces.end(), piece, piece + made);
  }
  EXPECT_EQ(pieces, whole);
}

// Tones of free frequencies, swinging with the drift: measured by their
// crossings over a tenth of a second.
TEST(ToneSignal, TonesAtTheFrequenciesAskedFor) {
  struct Case {
    double one, zero, driftHz;
    std::uint8_t byte;  // eight bits of one tone
    double at;          // fraction of the signal where the tone is measured
    double frequency;
  };
  const Case cases[] = {
      {1000, 1800, 0, 0xFF, 0.5, 1000},
      {1200, 2200, 0, 0x00, 0.5, 2200},
      {1200, 1800, 150, 0xFF, 0.25, 1350},  // the drift's crest: one period over the whole
      {1200, 1800, 150, 0x00, 0.75, 1650},  // and its trough
  };
  for (const Case& c : cases) {
    ToneSignalOptions options = TonesOnly();
    options.oneFrequency = c.one;
    options.zeroFrequency = c.zero;
    options.driftHz = c.driftHz;
    options.repetitions = 150;  // one second
    const std::vector<double> signal = GenerateToneSignal({c.byte}, options);
    const std::size_t middle = static_cast<std::size_t>(c.at * signal.size());
    const double measured = Crossings(signal, middle - 2400, middle + 2400) / 2.0 / 0.1;
    EXPECT_NEAR(measured, c.frequency, 10) << c.one << "/" << c.zero << " Hz, drift " << c.driftHz;
  }
}

// A second transmitter is the same bytes again, later, weaker and higher:
// the signal is the sum of two single ones.
TEST(ToneSignal, OverlapAddsASecondTransmitter) {
  ToneSignalOptions options;
  const Bytes bytes = {0x7E, 0xAA, 0x92, 0x01};
  const std::vector<double> first = GenerateToneSignal(bytes, options);
  ToneSignalOptions second = options;
  second.leadingSilence += 0.005;
  second.amplitude *= 0.8;
  second.oneFrequency += 30;
  second.zeroFrequency += 30;
  const std::vector<double> later = GenerateToneSignal(bytes, second);
  options.overlapDelay = 0.005;
  const std::vector<double> both = GenerateToneSignal(bytes, options);
  ASSERT_EQ(both.size(), later.size());
  for (std::size_t n = 0; n < both.size(); ++n) {
    ASSERT_EQ(both[n], (n < first.size() ? first[n] : 0.0) + later[n]) << "sample " << n;
  }
}

TEST(ToneSignal, EchoAddsADelayedCopyOfTheTones) {
  ToneSignalOptions options;
  const Bytes bytes = {0x7E, 0xAA, 0x92};
  const std::vector<double> direct = GenerateToneSignal(bytes, options);
  options.echoDelay = 0.0005;  // 24 samples
  options.echoGain = -0.6;
  const std::vector<double> echoed = GenerateToneSignal(bytes, options);
  ASSERT_EQ(echoed.size(), direct.size());
  for (std::size_t n = 0; n < echoed.size(); ++n) {
    ASSERT_EQ(echoed[n], direct[n] + (n >= 24 ? -0.6 * direct[n - 24] : 0.0)) << "sample " << n;
  }
}

// Dropouts are exact silence through noise, hum and DC; the rest of the
// signal stays as it was.
TEST(ToneSignal, DropoutsAreExactZeros) {
  ToneSignalOptions options;
  options.snrDb = 10;
  options.dcOffset = 0.05;
  options.humFrequency = 60;
  const Bytes bytes = {0x7E, 0xAA, 0x92, 0x01, 0x02};
  const std::vector<double> whole = GenerateToneSignal(bytes, options);
  options.dropouts = {{0.02, 0.005}, {0.0, 0.001}};
  const std::vector<double> dropped = GenerateToneSignal(bytes, options);
  ASSERT_EQ(dropped.size(), whole.size());
  for (std::size_t n = 0; n < dropped.size(); ++n) {
    const bool silent = n < 48 || (n >= 960 && n < 1200);
    ASSERT_EQ(dropped[n], silent ? 0.0 : whole[n]) << "sample " << n;
    ASSERT_TRUE(silent || whole[n] != 0.0) << "sample " << n;
  }
}

TEST(ToneSignal, HumIsASineOfTheLevelAskedFor) {
  ToneSignalOptions options = TonesOnly();
  options.leadingSilence = 1;
  options.humFrequency = 50;
  options.humLevel = 0.2;
  const std::vector<double> hum = GenerateToneSignal({}, options);
  EXPECT_NEAR(*std::max_element(hum.begin(), hum.end()), 0.2, 1e-6);
  EXPECT_NEAR(*std::min_element(hum.begin(), hum.end()), -0.2, 1e-6);
  int rising = 0;
  for (std::size_t n = 0; n + 1 < hum.size(); ++n) rising += hum[n] < 0 && hum[n + 1] >= 0;
  EXPECT_NEAR(rising, 50, 1);
}

// The tone of a 0 bit alone is scaled: the 1 bits' samples stay as they
// were, the 0 bits' are the same tone, weaker, once the level has followed
// the change of bit (within a millisecond, as through a filter).
TEST(ToneSignal, ZeroLevelScalesTheZeroTone) {
  ToneSignalOptions options = TonesOnly();
  const Bytes bytes = {0x00, 0xFF};  // eight 0 bits, then eight 1 bits
  const std::vector<double> equal = GenerateToneSignal(bytes, options);
  options.zeroLevel = 0.25;
  const std::vector<double> weak = GenerateToneSignal(bytes, options);
  ASSERT_EQ(weak.size(), equal.size());
  for (std::size_t n = 0; n < weak.size(); ++n) {
    if (n < 320) {
      ASSERT_NEAR(weak[n], 0.25 * equal[n], 1e-9) << "sample " << n;
    } else if (n >= 320 + 48) {
      ASSERT_NEAR(weak[n], equal[n], 1e-4) << "sample " << n;
    }
  }
  // No step where the level changes: no sample departs from its
  // neighbours' mean by more than the tone itself does.
  double largest = 0;
  for (std::size_t n = 1; n + 1 < weak.size(); ++n) {
    largest = std::max(largest, std::abs(weak[n] - 0.5 * (weak[n - 1] + weak[n + 1])));
  }
  EXPECT_LT(largest, 0.5 * (1 - std::cos(2 * 3.141592653589793 * 1800 / 48000)) * 1.5);
}

// Clicks come at the rate asked for, from the seed, and leave the rest of
// the signal, its noise too, as it was.
TEST(ToneSignal, ClicksAreSeededBurstsAddedToTheSignal) {
  ToneSignalOptions options = TonesOnly();
  options.leadingSilence = 2;
  options.snrDb = 20;
  const std::vector<double> plain = GenerateToneSignal({}, options);
  options.clicksPerSecond = 25;
  options.clickLevel = 0.8;
  const std::vector<double> clicked = GenerateToneSignal({}, options);
  ASSERT_EQ(clicked.size(), plain.size());
  // A click begins where the signal differs after 48 samples that did not.
  int clicks = 0;
  std::size_t changed = 0;
  std::size_t lastDiffering = 0;
  bool any = false;
  for (std::size_t n = 0; n < clicked.size(); ++n) {
    if (clicked[n] == plain[n]) continue;
    ASSERT_LE(std::abs(clicked[n] - plain[n]), 0.8);
    if (!any || n - lastDiffering > 48) ++clicks;
    any = true;
    lastDiffering = n;
    ++changed;
  }
  EXPECT_NEAR(clicks, 50, 25);
  // Each lasts 48 samples; two that follow closely count as one above.
  EXPECT_NEAR(changed / 48.0, clicks, 3);
  EXPECT_EQ(GenerateToneSignal({}, options), clicked);
  options.seed = 2;
  EXPECT_NE(GenerateToneSignal({}, options), clicked);
}

// Wow swings the tones and the bit rate together: a tone of 1200 Hz under
// a wow of 5 % at 1 Hz runs at 1260 Hz a quarter of a second in and at
// 1140 Hz at three quarters.
TEST(ToneSignal, WowSwingsTonesAndBitsTogether) {
  ToneSignalOptions options = TonesOnly();
  options.repetitions = 150;  // 1 s of 1 bits
  options.wowHz = 1;
  options.wowPercent = 5;
  const std::vector<double> signal = GenerateToneSignal({0xFF}, options);
  const auto frequencyAt = [&signal](double seconds) {
    const std::size_t middle = static_cast<std::size_t>(seconds * 48000);
    return Crossings(signal, middle - 1200, middle + 1200) / 2.0 / 0.05;
  };
  EXPECT_NEAR(frequencyAt(0.25), 1260, 25);
  EXPECT_NEAR(frequencyAt(0.75), 1140, 25);
  // The bits keep pace: the tape has gained 0.05 / pi s, 19 bits, by the
  // middle of the swing, so 10 bits before the nominal start of a run of 0
  // bits at bit 600, they already play; without wow a 1 bit still does.
  std::vector<std::uint8_t> bytes(150, 0xFF);
  bytes[75] = bytes[76] = bytes[77] = 0x00;
  const std::vector<double> ahead = GenerateToneSignal(bytes, options);
  options.wowPercent = 0;
  const std::vector<double> steady = GenerateToneSignal(bytes, options);
  const std::size_t bit590 = 40 * 590;
  EXPECT_EQ(Crossings(steady, bit590, bit590 + 40), 2);
  EXPECT_EQ(Crossings(ahead, bit590, bit590 + 40), 3);
}

// Fading dips the tones, not the noise: at the trough of each period they
// are the dip's dB down, at its crest as they were.
TEST(ToneSignal, FadingDipsTheTonesAlone) {
  ToneSignalOptions options = TonesOnly();
  options.repetitions = 150;  // one second of 1 bits
  const std::vector<double> steady = GenerateToneSignal({0xFF}, options);
  options.fadeHz = 2;
  options.fadeDb = 20;
  const std::vector<double> faded = GenerateToneSignal({0xFF}, options);
  const auto peak = [](const std::vector<double>& signal, std::size_t middle) {
    double largest = 0;
    for (std::size_t n = middle - 40; n < middle + 40; ++n)
      largest = std::max(largest, std::abs(signal[n]));
    return largest;
  };
  EXPECT_NEAR(peak(faded, 12000) / peak(steady, 12000), 0.1,
              0.005);  // a quarter second: the trough
  EXPECT_NEAR(peak(faded, 24000) / peak(steady, 24000), 1.0, 0.005);  // half a second: the crest
  // The noise stays at the steady tones' ratio: at the crest, where the
  // tones are as they were, so are the noisy samples.
  options.snrDb = 10;
  ToneSignalOptions steadyNoisy = TonesOnly();
  steadyNoisy.repetitions = 150;
  steadyNoisy.snrDb = 10;
  EXPECT_NEAR(GenerateToneSignal({0xFF}, options)[24000],
              GenerateToneSignal({0xFF}, steadyNoisy)[24000], 1e-9);
}

// Every colour has the power asked for; they differ in where it lies: the
// power of the two-sample difference shows the highest frequencies, that of
// 10 ms means the lowest (below about 50 Hz).
TEST(ToneSignal, NoiseColoursKeepThePowerAndShapeTheSpectrum) {
  struct Case {
    NoiseColour colour;
    double differenceLow, differenceHigh;  // relative to the noise power
    double meansLow, meansHigh;
  };
  const Case cases[] = {
      {NoiseColour::kWhite, 1.9, 2.1, 0.001, 0.004},  // 2, and 1/480
      {NoiseColour::kPink, 0.2, 0.6, 0.1, 0.6},
      {NoiseColour::kBand, 0.05, 0.2, 0.0, 0.001},
  };
  for (const Case& c : cases) {
    ToneSignalOptions options = TonesOnly();
    options.leadingSilence = 10;
    options.snrDb = 10;  // noise power 0.0125
    options.noiseColour = c.colour;
    const std::vector<double> noise = GenerateToneSignal({}, options);
    double power = 0;
    double difference = 0;
    for (std::size_t n = 0; n < noise.size(); ++n) {
      power += noise[n] * noise[n];
      if (n > 0) difference += (noise[n] - noise[n - 1]) * (noise[n] - noise[n - 1]);
    }
    power /= noise.size();
    difference /= noise.size() - 1;
    double means = 0;
    for (std::size_t begin = 0; begin + 480 <= noise.size(); begin += 480) {
      const double mean =
          std::accumulate(noise.begin() + begin, noise.begin() + begin + 480, 0.0) / 480;
      means += mean * mean;
    }
    means /= noise.size() / 480;
    const int colour = static_cast<int>(c.colour);
    EXPECT_NEAR(power, 0.0125, 0.0125 * 0.1) << "colour " << colour;
    EXPECT_GT(difference / power, c.differenceLow) << "colour " << colour;
    EXPECT_LT(difference / power, c.differenceHigh) << "colour " << colour;
    EXPECT_GE(means / power, c.meansLow) << "colour " << colour;
    EXPECT_LT(means / power, c.meansHigh) << "colour " << colour;
  }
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

// Each layout of the samples {1, -0.5}; a WAV header states what its data
// holds, and the rate it is told to.
TEST(SampleEncoding, EveryLayoutOfTheSamples) {
  struct Case {
    const char* name;
    SampleEncoding encoding;
    int channels;
    bool cancel;
    int wavBits;
    Bytes data;
  };
  const Case cases[] = {
      {"raw16", SampleEncoding::kRawS16, 1, false, 16, {0xFF, 0x7F, 0x00, 0xC0}},
      {"raw32be",
       SampleEncoding::kRawS32BigEndian,
       1,
       false,
       16,
       {0x7F, 0xFF, 0xFF, 0xFF, 0xC0, 0x00, 0x00, 0x00}},
      {"raw, cancelling",
       SampleEncoding::kRawS32,
       2,
       true,
       16,
       {0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80,    // 1, -1
        0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x40}},  // -0.5, 0.5
      // 8-bit samples are unsigned: 128 is silence.
      {"wav8, cancelling", SampleEncoding::kWav, 2, true, 8, {0xFF, 0x01, 0x40, 0xC0}},
      {"wav16", SampleEncoding::kWav, 1, false, 16, {0xFF, 0x7F, 0x00, 0xC0}},
      {"wav32, stereo",
       SampleEncoding::kWav,
       2,
       false,
       32,
       {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00,
        0xC0}},
  };
  const double samples[] = {1.0, -0.5};
  for (const Case& c : cases) {
    FileFormat format;
    format.encoding = c.encoding;
    format.channels = c.channels;
    format.cancel = c.cancel;
    format.wavBits = c.wavBits;
    format.wavRate = 22050;
    Bytes file = FileHeader(format, 2);
    AppendSamples(format, samples, 2, &file);
    EXPECT_EQ(FileBytes(format, 2), file.size()) << c.name;
    const std::size_t header = c.encoding == SampleEncoding::kWav ? 44 : 0;
    ASSERT_EQ(file.size(), header + c.data.size()) << c.name;
    EXPECT_EQ(Bytes(file.begin() + header, file.end()), c.data) << c.name;
    if (header == 0) continue;
    const std::uint32_t frameBytes = c.channels * c.wavBits / 8;
    EXPECT_EQ(LittleEndian(file, 4, 4), 36u + c.data.size()) << c.name;
    EXPECT_EQ(LittleEndian(file, 22, 2), static_cast<std::uint32_t>(c.channels)) << c.name;
    EXPECT_EQ(LittleEndian(file, 24, 4), 22050u) << c.name;
    EXPECT_EQ(LittleEndian(file, 28, 4), 22050u * frameBytes) << c.name;
    EXPECT_EQ(LittleEndian(file, 32, 2), frameBytes) << c.name;
    EXPECT_EQ(LittleEndian(file, 34, 2), static_cast<std::uint32_t>(c.wavBits)) << c.name;
    EXPECT_EQ(LittleEndian(file, 40, 4), c.data.size()) << c.name;
  }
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
