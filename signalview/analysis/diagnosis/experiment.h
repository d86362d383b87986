#pragma once

#include <cstddef>
#include <vector>

#include "signalview/analysis/bursts.h"
#include "signalview/analysis/diagnosis/correction.h"

// Frames that a run through the Demodulator's stages gave.
struct TrialFrames {
  std::size_t ended = 0;
  std::size_t confident = 0;
};

// What a correction did over the stretches that lose frames, against the
// same stretches as they are.
struct TrialResult {
  TrialFrames asItIs;
  TrialFrames corrected;
  // More confident frames, or as many and more that end in END.
  bool Recovers() const {
    return corrected.confident > asItIs.confident ||
           (corrected.confident == asItIs.confident && corrected.ended > asItIs.ended);
  }
};

// Runs corrections of the recording's own samples (reading 0) over some of
// its stretches, each from the stages' first state, in parallel; one result
// per candidate, in their order.
class Experiment {
 public:
  virtual ~Experiment() = default;
  virtual std::vector<TrialResult> Run(const std::vector<RepairCandidate>& candidates,
                                       const std::vector<SampleStretch>& stretches) const = 0;
};
