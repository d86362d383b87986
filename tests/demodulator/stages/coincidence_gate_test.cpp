#include "demodulator/stages/coincidence_gate.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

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
