#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "signalview/repair/analytic_signal.h"
#include "signalview/repair/repair_step.h"
#include "signalview/repair/tone_mixer.h"

// Follows tones that drift (a sender or receiver whose oscillator wanders)
// and keeps them at their places: it measures the two tones as it goes, the
// lower and the upper one each as a running mean of the frequencies found
// on its side of their middle, and moves the signal so that their middle
// stays at 1500 Hz. It starts from the tones the recording shows.
class ToneFollowStep : public RepairStep {
 public:
  ToneFollowStep(double lowToneHz, double highToneHz);
  void Process(std::vector<float>& block, bool last) override;

 private:
  void Measure(std::complex<float> analytic);

  AnalyticSignal analytic_;
  ToneMixer mixer_;
  std::vector<std::complex<float>> scratch_;
  std::vector<std::complex<float>> delayLine_;
  std::vector<std::complex<float>> delayed_;  // out of the line, not yet moved
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  std::complex<float> previous_{0.0f, 0.0f};
  double smoothedStep_ = 0;  // phase step per sample, radians, smoothed
  double level_ = 0;         // running mean of the power
  double lowHz_;
  double highHz_;
};
