#pragma once

#include <complex>
#include <vector>

// An oscillator that moves an analytic signal up (or, with a negative
// frequency, down) in frequency and keeps the real part: every tone moves
// by the same number of hertz and the timing of the bits stays as it was.
class ToneMixer {
 public:
  ToneMixer();
  ~ToneMixer();
  ToneMixer(const ToneMixer&) = delete;
  ToneMixer& operator=(const ToneMixer&) = delete;

  void SetShift(double hz);
  // One real sample out of one analytic sample; the oscillator then steps on.
  float Mix(std::complex<float> analytic);

 private:
  struct Oscillator;
  Oscillator* oscillator_;
};
