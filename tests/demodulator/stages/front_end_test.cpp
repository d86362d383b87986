#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/coincidence_gate.h"
#include "demodulator/stages/pulse_stretcher.h"
#include "demodulator/stages/zero_crossing_detector.h"
#include "tests/demodulator/stages/stage_test_support.h"

namespace {

// The three front-end stages in a row, from rest, over the whole stream.
Samples RunFrontEnd(const Samples& samples) {
  const Samples marks = RunInOneCall<ZeroCrossingState>(ZeroCrossingDetector, samples);
  const Samples held = RunInOneCall<PulseStretcherState>(PulseStretcher, marks);
  return RunInOneCall<CoincidenceGateState>(CoincidenceGate, held);
}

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

TEST(CoincidenceGate, FirstThirteenOutputsOfARunAreOneWhateverTheInput) {
  const Samples ones = RunInOneCall<CoincidenceGateState>(CoincidenceGate, Samples(256, 1));
  for (std::size_t k = 0; k < 256; ++k) EXPECT_EQ(ones[k], k < 13 ? 1 : 0) << k;
  // Silence: no marks, nothing held, and the gate stays open.
  EXPECT_EQ(RunFrontEnd(Samples(256, 0)), Samples(256, 1));
}

TEST(CoincidenceGate, AGapInTheHeldSignalOpensItNowAndSixAndThirteenSamplesLater) {
  // The gap lies near the end of a call, so two of its echoes fall into the next.
  Samples held(300, 1);
  held[250] = 0;
  CoincidenceGateState state{};
  Samples gate(held.size());
  CoincidenceGate(state, held.data(), gate.data(), 256);
  CoincidenceGate(state, held.data() + 256, gate.data() + 256, held.size() - 256);
  for (std::size_t n = 0; n < gate.size(); ++n) {
    const bool open = n < 13 || n == 250 || n == 256 || n == 263;
    EXPECT_EQ(gate[n], open ? 1 : 0) << "sample " << n;
  }
}

TEST(CoincidenceGate, ToneAfterSilenceClosesAfterThirteenSamplesAndReopensAfterFifteen) {
  // Marks 14 samples apart from sample 100 to sample 380.
  const std::size_t first = 100, last = 380;
  Samples marks(600, 0);
  for (std::size_t k = first; k <= last; k += 14) marks[k] = 1;
  const Samples held = RunInOneCall<PulseStretcherState>(PulseStretcher, marks);
  const Samples gate = RunInOneCall<CoincidenceGateState>(CoincidenceGate, held);
  for (std::size_t n = 0; n < gate.size(); ++n) {
    const bool closed = n >= first + 13 && n <= last + 14;
    EXPECT_EQ(gate[n], closed ? 0 : 1) << "sample " << n;
  }
}

TEST(CoincidenceGate, SteadyToneGivesOnesOnAFixedShareOfEachPeriod) {
  struct Case {
    std::size_t spacing;   // samples from one crossing to the next
    bool zeroAtCrossings;  // the sample at each crossing is exactly 0
    std::size_t period;    // of the gate output
    std::size_t onesPerPeriod;
  };
  const Case cases[] = {
      {13, false, 13, 0},
      {14, false, 14, 0},
      {15, false, 15, 0},
      {16, false, 16, 3},
      {17, false, 17, 6},
      {18, false, 18, 9},
      {19, false, 19, 12},
      {20, false, 20, 15},
      {21, false, 21, 18},
      {22, false, 22, 20},
      {40, false, 40, 38},
      // A sine sampled in phase with its zeros: only the falls are marked.
      {20, true, 40, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "crossings " << c.spacing << " apart, zeros " << c.zeroAtCrossings);
    Samples samples(2000);
    for (std::size_t n = 0; n < samples.size(); ++n) {
      const std::size_t phase = n % (2 * c.spacing);
      const bool onCrossing = phase == 0 || phase == c.spacing;
      samples[n] = c.zeroAtCrossings && onCrossing ? 0 : (phase < c.spacing ? 9000 : -9000);
    }
    const Samples gate = RunFrontEnd(samples);
    const std::size_t settled = 200, periods = 30;
    std::size_t ones = 0;
    for (std::size_t n = settled; n < settled + periods * c.period; ++n) ones += gate[n];
    EXPECT_EQ(ones, periods * c.onesPerPeriod);
  }
}

}  // namespace
