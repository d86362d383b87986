#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The speed of the tape over time, read well inside bursts over short
// stretches (4 blocks, 21 ms): how long the tones' periods are, and how far
// the bit clock has moved against the samples. A tape whose speed swings
// moves both together; a drifting oscillator moves the tones alone, a
// sender's clock error moves the bits at a steady rate.
constexpr std::size_t kSpeedStretchBlocks = 4;
// Enough stretches (about 87 s of bursts) to judge a swing; the rest of a
// long recording is not read for it.
constexpr std::size_t kMostSpeedStretches = 4096;

struct SpeedStretch {
  std::size_t block;  // the stretch's first block
  // The mean steady span (one period) of each tone, in samples: below and
  // above the period at the detector's boundary; 0 where none came.
  float lowSpan;
  float highSpan;
  std::uint16_t lowCount;
  std::uint16_t highCount;
  // The samples gone by less the bit clock's nominal periods (40 samples
  // a bit) at the stretch's end: it rises while the bits come slowly.
  std::int64_t clockLag;
};

struct SpeedReadingsState {
  std::vector<SpeedStretch> stretches;
  // The stretch being read.
  std::size_t innerBlocks = 0;
  double lowSum = 0;
  double highSum = 0;
  std::uint32_t lowCount = 0;
  std::uint32_t highCount = 0;
};

// One block's steady spans (`inner`: from well inside a burst), with the
// bit clock after it: the bits taken so far and its counter since the last.
void ReadSpeed(SpeedReadingsState& state, const std::int64_t* spans, std::size_t count, bool inner,
               std::size_t block, std::int64_t bits, std::int32_t clockCounter);

// A periodic swing fitted to a reading over time, each run of stretches
// (a burst, at most 10 s of it) with its own phase, mean and trend.
struct SpeedSwing {
  double hz = 0;
  double tonePercent = 0;  // the tones' swing, as a share of their frequency
  double bitPercent = 0;   // the bit rate's, from the bit clock
  double toneFit = 0;      // the share of the tones' variation the swing explains
  double bitFit = 0;       // and of the bit clock's
  std::size_t firstBlock = 0;
  std::size_t lastBlock = 0;  // the end of the stretches that showed it
};

// The swing between 0.3 and 10 Hz that best fits the tones' and the bits'
// speed together, given the recording's tones; none without runs of
// stretches long enough for one period of the slowest.
std::optional<SpeedSwing> FitSpeedSwing(const SpeedReadingsState& state, double lowToneHz,
                                        double highToneHz);
