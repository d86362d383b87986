#include "demodulator/stages/low_pass_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "demodulator/stages/coincidence_gate.h"
#include "demodulator/stages/pulse_stretcher.h"
#include "demodulator/stages/slicer.h"
#include "demodulator/stages/zero_crossing_detector.h"
#include "tests/demodulator/stages/stage_test_support.h"

namespace {

Samples Filter(const Samples& input) {
  return RunInOneCall<LowPassFilterState>(LowPassFilter, input);
}

Samples Slice(Samples levels) {
  Slicer(levels.data(), levels.size());
  return levels;
}

// The filter written out plainly: for every output, the taps in order from
// the newest input, each product and each partial sum stored (and so rounded)
// on its own, inputs before the start counting as 0.
Samples ReferenceFilter(const Samples& input) {
  Samples levels(input.size());
  for (std::size_t n = 0; n < input.size(); ++n) {
    volatile double sum = 0.0;
    for (std::size_t j = 0; j < kFilterTaps; ++j) {
      const double x = j <= n ? static_cast<double>(input[n - j]) : 0.0;
      volatile double product = kFilterCoefficients[j] * x;
      sum = sum + product;
    }
    const double scaled = sum * 1024.0;
    levels[n] = static_cast<std::int32_t>(scaled);
  }
  return levels;
}

TEST(FilterCoefficients, AreSymmetricBitForBitAndSumToTheDcGain) {
  double sum = 0.0;
  for (std::size_t k = 0; k < kFilterTaps; ++k) {
    sum += kFilterCoefficients[k];
    const double mirror = kFilterCoefficients[kFilterTaps - 1 - k];
    EXPECT_EQ(std::memcmp(&kFilterCoefficients[k], &mirror, sizeof mirror), 0) << "tap " << k;
  }
  EXPECT_DOUBLE_EQ(sum, 0.9986392552690416);
  // The rounded table, not the window formula, defines this tap (it lies
  // next to a tie).
  EXPECT_EQ(kFilterCoefficients[1], -2.151483522352e-07);
}

TEST(LowPassFilter, StepResponseFromRest) {
  const Samples levels = Filter(Samples(300, 1));
  struct Range {
    std::size_t from, to;
    std::int32_t level;
  };
  const Range ranges[] = {
      {0, 14, 0},  // the first sums are slightly negative and truncate to 0
      {15, 20, 1},   {21, 22, 0},   {23, 23, -1},   {34, 34, -38},  {46, 46, 266},
      {47, 47, 324}, {50, 50, 511}, {66, 66, 1061}, {80, 87, 1021}, {88, 299, 1022},
  };
  for (const Range& r : ranges) {
    for (std::size_t n = r.from; n <= r.to; ++n) EXPECT_EQ(levels[n], r.level) << "sample " << n;
  }
  EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), -38);
  EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 1061);
  const Samples decisions = Slice(levels);
  for (std::size_t n = 0; n < decisions.size(); ++n) {
    EXPECT_EQ(decisions[n], n <= 46 ? 1 : 0) << "sample " << n;
  }
}

TEST(LowPassFilter, StepDownAfterSettlingOnOnes) {
  const std::size_t t = 200;
  Samples input(400, 0);
  std::fill(input.begin(), input.begin() + t, 1);
  const Samples levels = Filter(input);
  EXPECT_EQ(levels[t - 1], 1022);
  EXPECT_EQ(levels[t + 53], 324);
  EXPECT_EQ(levels[t + 54], 266);
  for (std::size_t n = t + 86; n < levels.size(); ++n) EXPECT_EQ(levels[n], 0) << n;
  const Samples decisions = Slice(levels);
  for (std::size_t n = t; n < levels.size(); ++n) {
    EXPECT_EQ(decisions[n], n >= t + 54 ? 1 : 0) << "sample " << n;
  }
}

TEST(LowPassFilter, ExtremeLevelsComeFromOnesUnderTheTapsOfOneSign) {
  struct Case {
    bool positiveTaps;
    std::int32_t level;
  };
  for (const Case c : {Case{true, 1102}, Case{false, -80}}) {
    // The tap table is symmetric, so the input in time order is the table's
    // own sign pattern.
    Samples input(kFilterTaps);
    for (std::size_t i = 0; i < kFilterTaps; ++i) {
      input[i] = (kFilterCoefficients[i] > 0) == c.positiveTaps;
    }
    EXPECT_EQ(Filter(input).back(), c.level);
  }
}

TEST(LowPassFilter, SettledLevelsForPeriodicGateOutput) {
  struct Case {
    std::size_t spacing;  // of the zero crossings behind the gate output
    std::int32_t lowest, highest;
    std::int32_t decision;
  };
  const Case cases[] = {
      {14, 0, 0, 1},     {15, 0, 0, 1},     {16, 191, 191, 1},
      {17, 360, 361, 0}, {20, 763, 770, 0}, {40, 894, 1040, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "crossings " << c.spacing << " apart");
    Samples samples(3000);
    for (std::size_t n = 0; n < samples.size(); ++n) {
      samples[n] = (n / c.spacing) % 2 == 0 ? 5000 : -5000;
    }
    const Samples marks = RunInOneCall<ZeroCrossingState>(ZeroCrossingDetector, samples);
    const Samples held = RunInOneCall<PulseStretcherState>(PulseStretcher, marks);
    const Samples gate = RunInOneCall<CoincidenceGateState>(CoincidenceGate, held);
    const Samples all = Filter(gate);
    const Samples levels(all.begin() + 400, all.end());
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), c.lowest);
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), c.highest);
    EXPECT_EQ(Slice(levels), Samples(levels.size(), c.decision));
  }
}

TEST(LowPassFilter, MatchesAPlainTapByTapSum) {
  struct Case {
    std::uint32_t seed;
    std::int32_t lowest, highest;  // of the random inputs
    std::size_t length;
  };
  const Case cases[] = {
      {1, 0, 1, 40000},
      {2, 0, 1, 40000},
      {3, -1000, 1000, 3000},
      {4, -1000000, 1000000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "seed " << c.seed << ", inputs " << c.lowest << " to " << c.highest);
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<std::int32_t> value(c.lowest, c.highest);
    Samples input(c.length);
    for (std::int32_t& x : input) x = value(random);

    // In blocks, as the block loop calls it.
    LowPassFilterState state{};
    Samples levels(input.size());
    for (std::size_t pos = 0; pos < input.size(); pos += 256) {
      const std::size_t count = std::min<std::size_t>(256, input.size() - pos);
      LowPassFilter(state, input.data() + pos, levels.data() + pos, count);
    }
    EXPECT_TRUE(SameSequence(ReferenceFilter(input), levels));
    if (c.lowest == 0 && c.highest == 1) {
      EXPECT_GE(*std::min_element(levels.begin(), levels.end()), -80);
      EXPECT_LE(*std::max_element(levels.begin(), levels.end()), 1102);
    }
  }
}

TEST(LowPassFilter, FormsTheSumTapByTapFromTheNewestInput) {
  // Windows whose exact scaled sum lies on (or a hair from) an integer, so
  // that the rounding of each step decides the level. Summing from the oldest
  // input, in a tree, folding the symmetric taps together, adding each pair
  // first, a fused multiply-add, a wider accumulator or compensated summation
  // each give the level one further from zero. The level is that of the last
  // sample.
  struct Case {
    Samples window;  // in time order, from rest
    std::int32_t level;
  };
  const Case cases[] = {
      {{955,  -623, -778, 502,  821,  645,  652,  267,  224,  618,  985,  -989, -806, 405,  189,
        -150, 257,  765,  314,  -93,  -784, 211,  313,  175,  -333, 866,  -968, 748,  136,  -691,
        -869, 281,  -134, 499,  207,  609,  44,   420,  295,  515,  108,  929,  429,  -360, 949,
        301,  -648, 681,  505,  -445, 735,  -735, 445,  -505, -681, 648,  -301, -949, 360,  -431,
        -929, -107, -513, -298, -420, -43,  -611, -206, -498, 130,  -280, 866,  690,  -137, -747,
        968,  -865, 333,  -175, -313, -211, 784,  93,   -314, -765, -257, 150,  -189, -405, 806,
        989,  -985, -618, -224, -267, -652, -645, -821, -502, 778,  623,  -955},
       -20},
      {{978,  41,   -536, 6,    829,  -530, -468, 321,  -513, -154, 459,  778,  -321, -1,   -959,
        111,  0,    612,  -605, -112, 341,  983,  265,  -883, 814,  -319, 415,  -285, -256, -915,
        -496, -336, -432, 486,  -337, 497,  840,  717,  -530, 944,  949,  -586, 191,  -719, 703,
        394,  247,  620,  -970, -306, -76,  76,   306,  970,  -620, -247, -393, -703, 719,  -189,
        585,  -950, -947, 532,  -716, -838, -496, 337,  -483, 433,  336,  499,  914,  258,  285,
        -417, 322,  -814, 883,  -265, -983, -341, 112,  605,  -612, 0,    -111, 959,  1,    321,
        -778, -459, 154,  513,  -321, 468,  530,  -829, -6,   536,  -41,  -978},
       25},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.window.size(), kFilterTaps);
    EXPECT_EQ(ReferenceFilter(c.window).back(), c.level);
    EXPECT_EQ(Filter(c.window).back(), c.level);
  }
}

TEST(Slicer, OneBelowTheSlicingLevel) {
  const Samples levels = {299, 300, -80, 0, 1102, 1022, -300, INT32_MIN, INT32_MAX};
  EXPECT_EQ(Slice(levels), (Samples{1, 0, 1, 1, 0, 0, 1, 1, 0}));
}

}  // namespace
