#include "demodulator/stages/zero_crossing_detector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/demodulator/stages/stage_test_support.h"

namespace {

TEST(ZeroCrossingDetector, MarksTheFirstSampleOfEachNewSign) {
  struct Case {
    Samples samples;
    Samples marks;
  };
  const Case cases[] = {
      {{5, 0, -5}, {0, 1, 0}},  // a fall through 0 is marked on the 0
      {{-5, 0, 5}, {0, 0, 0}},  // a rise through 0 is not marked at all
      {{1, -1, 1, -1}, {0, 1, 1, 1}},
      {{-1, 1, 0, 1}, {0, 1, 1, 0}},
      {{7, 7}, {0, 0}},  // the first sample compares against 0
      {{0, 0, 0}, {0, 0, 0}},
      {{INT32_MIN, INT32_MAX, INT32_MIN, 0, INT32_MAX}, {0, 1, 1, 0, 0}},
      {{1, INT32_MIN, -1, INT32_MAX, 1}, {0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.samples));
    EXPECT_EQ(RunInOneCall<ZeroCrossingState>(ZeroCrossingDetector, c.samples), c.marks);
  }
}

TEST(ZeroCrossingDetector, SignChangeBetweenCallsIsMarkedOnTheFirstSampleOfTheNext) {
  struct Case {
    std::int32_t lastOfFirstBlock;
    std::int32_t firstOfNextBlock;
    std::int32_t mark;
  };
  const Case cases[] = {
      {-7, 3, 1}, {7, 0, 1},  {7, -3, 1},  {INT32_MAX, INT32_MIN, 1},
      {0, 3, 0},  {-7, 0, 0}, {-7, -3, 0}, {7, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lastOfFirstBlock << " then " << c.firstOfNextBlock);
    ZeroCrossingState state{};
    Samples block(256, c.lastOfFirstBlock);
    ZeroCrossingDetector(state, block.data(), block.data(), block.size());
    block.assign(256, c.firstOfNextBlock);
    ZeroCrossingDetector(state, block.data(), block.data(), block.size());
    EXPECT_EQ(block[0], c.mark);
    EXPECT_EQ(block[1], 0);
  }
}

}  // namespace
