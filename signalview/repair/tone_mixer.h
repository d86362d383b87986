#pragma once

#include <complex>
#include <cstddef>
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
  // `count` real samples out of as many analytic ones; the oscillator runs on.
  void Mix(const std::complex<float>* analytic, std::size_t count, float* out);

 private:
  struct Oscillator;
  Oscillator* oscillator_;
  std::vector<std::complex<float>> moved_;
};
