#include "demodulator/stages/pulse_stretcher.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/demodulator/stages/stage_test_support.h"

namespace {

TEST(PulseStretcher, HoldsALoneMarkForFifteenSamplesAcrossCalls) {
  PulseStretcherState state{};
  Samples first(256, 0);
  first[250] = -3;  // any non-zero value is a mark
  Samples second(256, 0);
  PulseStretcher(state, first.data(), first.data(), first.size());
  PulseStretcher(state, second.data(), second.data(), second.size());
  for (std::size_t k = 0; k < 256; ++k) {
    EXPECT_EQ(first[k], k >= 250 ? 1 : 0) << "first block, position " << k;
    EXPECT_EQ(second[k], k <= 8 ? 1 : 0) << "second block, position " << k;
  }
}

TEST(PulseStretcher, OutputIsOneWhileTheLastMarkIsAtMostFourteenSamplesOld) {
  const std::int32_t markValues[] = {1, -1, INT32_MIN, INT32_MAX, 42};
  for (const std::size_t spacing : {1, 14, 15, 16, 21, 40}) {
    SCOPED_TRACE(::testing::Message() << "marks " << spacing << " apart");
    Samples marks(600, 0);
    for (std::size_t k = 20, m = 0; k < 500; k += spacing, ++m) marks[k] = markValues[m % 5];
    // Calls of 6 samples, so that holds keep running across calls.
    PulseStretcherState state{};
    Samples held(marks.size());
    for (std::size_t pos = 0; pos < marks.size(); pos += 6) {
      PulseStretcher(state, marks.data() + pos, held.data() + pos, 6);
    }
    for (std::size_t n = 0; n < marks.size(); ++n) {
      bool recentMark = false;
      for (std::size_t age = 0; age <= 14 && age <= n; ++age) recentMark |= marks[n - age] != 0;
      ASSERT_EQ(held[n], recentMark ? 1 : 0) << "sample " << n;
    }
  }
}

}  // namespace
