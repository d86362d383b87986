#pragma once

#include <complex>
#include <vector>

#include "signalview/repair/analytic_signal.h"
#include "signalview/repair/repair_step.h"
#include "signalview/repair/tone_mixer.h"

// Moves both tones by the same number of hertz, for a receiver tuned off
// the sender: the detector tells the tones apart only near 1200 and 1800 Hz.
// A change of speed would move the tones too, but would break the bit timing.
class FrequencyShiftStep : public RepairStep {
 public:
  explicit FrequencyShiftStep(double hz) { mixer_.SetShift(hz); }
  void Process(std::vector<float>& block, bool last) override {
    analytic_.Transform(block, last, &scratch_);
    block.resize(scratch_.size());
    mixer_.Mix(scratch_.data(), scratch_.size(), block.data());
  }

 private:
  AnalyticSignal analytic_;
  ToneMixer mixer_;
  std::vector<std::complex<float>> scratch_;
};
