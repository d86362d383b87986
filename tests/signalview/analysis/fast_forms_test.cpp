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

}  // namespace
