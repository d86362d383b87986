#pragma once

#include <complex>
#include <vector>

#include "signalview/repair/analytic_signal.h"
#include "signalview/analysis/diagnosis/correction.h"
#include "signalview/repair/repair_step.h"
#include "signalview/repair/tone_mixer.h"

// Swaps the tones by mirroring the spectrum about 1500 Hz (a tone of f Hz
// comes out at 3000 - f), for a sender or receiver that has them the other
// way round: every bit would arrive inverted.
class ToneSwapStep : public RepairStep {
 public:
  ToneSwapStep() { mixer_.SetShift(2.0 * kToneMiddleHz); }
  void Process(std::vector<float>& block, bool last) override {
    analytic_.Transform(block, last, &scratch_);
    block.resize(scratch_.size());
    // The conjugate holds every tone at minus its frequency.
    for (std::complex<float>& z : scratch_) z = std::conj(z);
    mixer_.Mix(scratch_.data(), scratch_.size(), block.data());
  }

 private:
  AnalyticSignal analytic_;
  ToneMixer mixer_;
  std::vector<std::complex<float>> scratch_;
};
