// The gatherers' fast forms give what their plain forms give, bit for bit,
// over signals that take every path: warm-up, clicks, bursts after
// silence, noise, and blocks of any length.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "signalview/analysis/diagnosis/click_count.h"
#include "signalview/analysis/in_band_noise.h"
#include "signalview/analysis/noise_meter.h"
#include "signalview/analysis/sample_shares.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x7E};

std::vector<std::int32_t> Samples(const std::vector<double>& signal) {
  std::vector<std::int32_t> samples(signal.size());
  const std::vector<std::uint8_t> raw = EncodeRawS32(signal);
  std::memcpy(samples.data(), raw.data(), raw.size());
  return samples;
}

TEST(FastForms, ClickCountJudgesAsOneByOne) {
  struct Case {
    double clicksPerSecond;
    double snrDb;
    double leadingSilence;
  };
  for (const Case c : {Case{0, 1e9, 0.01}, Case{30, 1e9, 0.3}, Case{30, 15, 0.3}, Case{60, 8, 0.01}}) {
    ToneSignalOptions options;
    options.repetitions = 6;
    options.gapBits = 16;
    options.leadingSilence = c.leadingSilence;
    options.clicksPerSecond = c.clicksPerSecond;
    options.clickLevel = 0.9;
    options.snrDb = c.snrDb;
    const std::vector<std::int32_t> samples = Samples(GenerateToneSignal(kFrame, options));
    ClickCountState plain;
    CountClicksOneByOne(plain, samples.data(), samples.size());
    EXPECT_EQ(plain.clicks > 0, c.clicksPerSecond > 0);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{256}, std::size_t{1000},
                                    samples.size()}) {
      SCOPED_TRACE(std::to_string(c.clicksPerSecond) + " clicks a second, pieces of " +
                   std::to_string(piece));
      ClickCountState fast;
      for (std::size_t at = 0; at < samples.size(); at += piece) {
        CountClicks(fast, samples.data() + at, std::min(piece, samples.size() - at));
      }
      EXPECT_EQ(fast.clicks, plain.clicks);
      EXPECT_EQ(fast.firstClick, plain.firstClick);
      EXPECT_EQ(fast.lastClick, plain.lastClick);
      EXPECT_EQ(fast.next, plain.next);
      EXPECT_EQ(fast.detector.unsettledFrom(), plain.detector.unsettledFrom());
      EXPECT_EQ(fast.detector.usualDeparture(), plain.detector.usualDeparture());
      EXPECT_EQ(fast.detector.peak(), plain.detector.peak());
    }
  }
}

TEST(FastForms, InBandValueInFoursEqualsByLanes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> full(INT32_MIN, INT32_MAX);
  ToneSignalOptions options;
  options.snrDb = 20;
  const std::vector<std::int32_t> tones = Samples(GenerateToneSignal(kFrame, options));
  for (int window = 0; window < 200; ++window) {
    std::vector<float> samples(kInBandTaps);
    for (std::size_t k = 0; k < kInBandTaps; ++k) {
      const std::size_t at = (static_cast<std::size_t>(window) * 97) % (tones.size() - kInBandTaps);
      samples[k] = static_cast<float>(window % 2 == 0 ? full(random) : tones[at + k]);
    }
    const BandValue lanes = BandValueByLanes(samples.data());
    const BandValue fours = BandValueInFours(samples.data());
    EXPECT_EQ(std::memcmp(&lanes, &fours, sizeof lanes), 0) << window;
  }
}

// Tones in noise, with what the special cases of the shares and the noise
// meter are made of: a run of exact zeros (a dropout), single zeros where
// the tones rise, and clipped stretches at full scale.
std::vector<std::int32_t> TonesWithZerosAndClipping() {
  ToneSignalOptions options;
  options.repetitions = 8;
  options.snrDb = 25;
  std::vector<std::int32_t> samples = Samples(GenerateToneSignal(kFrame, options));
  EXPECT_GT(samples.size(), 10000u);
  std::fill(samples.begin() + 3000, samples.begin() + 3300, 0);
  for (std::size_t k = 5000; k < 6000; ++k) {
    if (samples[k - 1] < 0 && samples[k] > 0 && samples[k + 1] > 0) samples[k] = 0;
  }
  for (std::size_t k = 7000; k < 9000; ++k) {
    samples[k] = samples[k] > 1 << 28 ? INT32_MAX : samples[k] < -(1 << 28) ? INT32_MIN : samples[k] * 4;
  }
  samples.back() = 0;
  return samples;
}

TEST(FastForms, SampleSharesAndNoiseCountAsOneByOne) {
  const std::vector<std::int32_t> samples = TonesWithZerosAndClipping();
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{256}}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    SampleSharesState plainShares;
    SampleSharesState fastShares;
    NoiseMeterState plainNoise;
    NoiseMeterState fastNoise;
    for (std::size_t at = 0, n = 0; at < samples.size(); at += piece, ++n) {
      const std::size_t count = std::min(piece, samples.size() - at);
      const std::int64_t first = static_cast<std::int64_t>(at);
      const bool tones = n % 3 != 0;
      CountSampleSharesOneByOne(plainShares, samples.data() + at, count, first, tones);
      CountSampleShares(fastShares, samples.data() + at, count, first, tones);
      MeasureNoiseOneByOne(plainNoise, samples.data() + at, count);
      MeasureNoise(fastNoise, samples.data() + at, count);
    }
    EndSampleShares(plainShares, static_cast<std::int64_t>(samples.size()));
    EndSampleShares(fastShares, static_cast<std::int64_t>(samples.size()));
    EXPECT_GT(plainShares.zeros, 300u);
    EXPECT_GT(plainShares.fullScale, 0u);
    EXPECT_GT(plainShares.risesThroughZero, 0u);
    EXPECT_EQ(fastShares.samples, plainShares.samples);
    EXPECT_EQ(fastShares.zeros, plainShares.zeros);
    EXPECT_EQ(fastShares.fullScale, plainShares.fullScale);
    EXPECT_EQ(fastShares.rises, plainShares.rises);
    EXPECT_EQ(fastShares.risesThroughZero, plainShares.risesThroughZero);
    EXPECT_EQ(fastShares.lastSign, plainShares.lastSign);
    EXPECT_EQ(fastShares.sum, plainShares.sum);
    ASSERT_EQ(fastShares.zeroRuns.size(), plainShares.zeroRuns.size());
    for (std::size_t r = 0; r < plainShares.zeroRuns.size(); ++r) {
      EXPECT_EQ(fastShares.zeroRuns[r].start, plainShares.zeroRuns[r].start);
      EXPECT_EQ(fastShares.zeroRuns[r].length, plainShares.zeroRuns[r].length);
    }
    EXPECT_EQ(plainNoise.signalBlocks > 0, piece > 1);
    EXPECT_EQ(fastNoise.signalEnergy, plainNoise.signalEnergy);
    EXPECT_EQ(fastNoise.noiseEnergy, plainNoise.noiseEnergy);
    EXPECT_EQ(fastNoise.signalBlocks, plainNoise.signalBlocks);
    EXPECT_EQ(fastNoise.next, plainNoise.next);
    EXPECT_EQ(fastNoise.seen, plainNoise.seen);
    EXPECT_EQ(std::memcmp(fastNoise.history, plainNoise.history, sizeof plainNoise.history), 0);
  }
}

}  // namespace
