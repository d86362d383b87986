#include "demodulator/stages/bit_clock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/demodulator/stages/stage_test_support.h"

namespace {

struct TakenBit {
  std::size_t sample;  // index in the run of the decision it was taken from
  std::int32_t bit;
};

// Clocks the decisions one sample per call, so that each bit's sample is known.
std::vector<TakenBit> ClockBits(const Samples& decisions) {
  BitClockState state{};
  BitRing ring{};
  std::vector<TakenBit> taken;
  for (std::size_t n = 0; n < decisions.size(); ++n) {
    const int count = BitClock(state, &decisions[n], 1, ring);
    EXPECT_LE(count, 1);
    if (count == 1) taken.push_back({n, BitAt(ring, 0)});
  }
  return taken;
}

TEST(BitClock, SteadyDecisionsGiveOneBitEveryFortySamples) {
  struct Case {
    std::int32_t decision;
    std::size_t firstBitAt;  // a steady 1 is a change at the first sample
    std::int32_t bit;
  };
  for (const Case c : {Case{0, 40, 1}, Case{1, 39, 0}}) {
    SCOPED_TRACE(::testing::Message() << "decisions " << c.decision);
    const std::vector<TakenBit> taken = ClockBits(Samples(2000, c.decision));
    ASSERT_EQ(taken.size(), (2000 - c.firstBitAt + 39) / 40);
    for (std::size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].sample, c.firstBitAt + 40 * i);
      EXPECT_EQ(taken[i].bit, c.bit);
    }
  }
}

TEST(BitClock, BlocksOfSteadyZeroDecisionsYieldSixOrSevenBits) {
  BitClockState state{};
  BitRing ring{};
  const Samples block(256, 0);
  std::vector<int> counts;
  for (int i = 0; i < 10; ++i) counts.push_back(BitClock(state, block.data(), block.size(), ring));
  EXPECT_EQ(counts, (std::vector<int>{6, 6, 7, 6, 6, 7, 6, 7, 6, 6}));
}

TEST(BitClock, ChangesInAPeriodSetItsLength) {
  // Steady 0 decisions put counter 0 at samples 40, 80, 120, ...; the
  // decision toggles at the given counters of the period that starts at 120.
  const std::size_t periodStart = 120;
  struct Case {
    std::vector<std::size_t> changesAtCounter;
    std::size_t length;
  };
  const Case cases[] = {
      {{0}, 39},  {{18}, 39}, {{19}, 40}, {{20}, 40},    {{21}, 40},
      {{22}, 41}, {{38}, 41}, {{39}, 41}, {{5, 30}, 41}, {{5, 19}, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.changesAtCounter));
    Samples decisions(400, 0);
    for (const std::size_t counter : c.changesAtCounter) {
      for (std::size_t n = periodStart + counter; n < decisions.size(); ++n) decisions[n] ^= 1;
    }
    const std::vector<TakenBit> taken = ClockBits(decisions);
    ASSERT_GE(taken.size(), 4u);
    ASSERT_EQ(taken[2].sample, periodStart);
    EXPECT_EQ(taken[3].sample - periodStart, c.length);
  }
}

TEST(BitRing, NewestBitAtTheLoweredWriteIndexOlderBitsAbove) {
  BitRing ring{};
  PushBit(ring, 1);
  EXPECT_EQ(ring.writeIndex, 0xFFFFFFFFu);
  EXPECT_EQ(ring.bits[127], 1);
  // Distinct values make every entry traceable.
  for (std::int32_t value = 2; value <= 128; ++value) PushBit(ring, value);
  EXPECT_EQ(ring.bits[0], 128);
  for (std::uint32_t age = 0; age < 128; ++age) {
    EXPECT_EQ(BitAt(ring, age), static_cast<std::int32_t>(128 - age));
  }
  PushBit(ring, 129);
  EXPECT_EQ(ring.bits[127], 129);
  EXPECT_EQ(BitAt(ring, 0), 129);
  EXPECT_EQ(BitAt(ring, 127), 2);
}

TEST(BitRing, FirstBitOfTheClockGoesToTheLastEntry) {
  BitClockState state{};
  BitRing ring{};
  const Samples block(256, 0);
  ASSERT_EQ(BitClock(state, block.data(), 41, ring), 1);
  EXPECT_EQ(ring.writeIndex, 0xFFFFFFFFu);
  EXPECT_EQ(ring.bits[127], 1);
}

}  // namespace
