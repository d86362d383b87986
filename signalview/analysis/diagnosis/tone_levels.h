#pragma once

#include <optional>

#include "signalview/analysis/stage_trace.h"

// The power of each tone on its own: in traced stretches of tones, the
// samples of a steady decision, paired with the decision that the
// low-pass filter makes of them when they have passed its middle.
struct ToneLevelsState {
  // Summed squares in full-scale units, by the slicer's decision: 0 for the
  // lower tone (the filter level above the slicing level), 1 for the upper.
  double power[2] = {0, 0};
  double samples[2] = {0, 0};
};

void MeasureToneLevels(ToneLevelsState& state, const StageTrace& trace);

// The lower tone's power over the upper's, in dB; none without enough of
// both.
std::optional<double> ToneBalanceDb(const ToneLevelsState& state);
