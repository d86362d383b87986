#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "signalview/repair/analytic_signal.h"
#include "signalview/repair/repair_step.h"

// Undoes a tape's wavering speed (wow and flutter), which moves the tones
// and the bit rate together: it measures the speed over time from the
// tones' frequency, each sample's against the tone it lies nearest to,
// averaged over 20 ms around it, and plays the recording back at that
// speed: where the tape ran fast, the samples are stretched, where it ran
// slowly, squeezed, so that both tones and the bits come back to their
// places. The tones to measure against are the recording's own.
class SpeedFollowStep : public RepairStep {
 public:
  SpeedFollowStep(double lowToneHz, double highToneHz);
  void Process(std::vector<float>& block, bool last) override;

 private:
  void Measure(std::complex<float> z);
  void SettleSpeeds(std::int64_t until);
  void Play(std::vector<float>& out, bool last);

  AnalyticSignal analytic_;
  std::vector<std::complex<float>> scratch_;
  double lowHz_;
  double highHz_;
  // From sample base_ of the input on: the samples, the speed that each
  // one's frequency shows (0 where it shows none) and, once the readings
  // around it are in, the speed at it.
  std::int64_t base_ = 0;
  std::vector<float> samples_;
  std::vector<float> readings_;
  std::vector<float> speeds_;
  std::int64_t read_ = 0;  // samples measured
  // The running sum and count of the readings in the window that ends at
  // sample read_ and starts at the next speed to settle.
  double sum_ = 0;
  std::size_t count_ = 0;
  double speed_ = 1.0;       // the newest settled speed
  double position_ = 0;      // where in the input the next output sample lies
  // Each reading is the phase's advance over this many samples: noise moves
  // it by that much less than from one sample to the next, and it stays
  // below half a turn up to 3 kHz.
  static constexpr std::size_t kReadingLag = 6;
  std::complex<float> earlier_[kReadingLag] = {};  // the newest analytic values
  double level_ = 0;
};
