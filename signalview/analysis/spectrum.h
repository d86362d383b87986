#pragma once

#include <cstddef>
#include <memory>

// The power of each frequency of a block of real samples, through KissFFT's
// real transform. One object per transform length; not for several threads
// at once.
class PowerSpectrum {
 public:
  // `length` is even.
  explicit PowerSpectrum(std::size_t length);
  ~PowerSpectrum();
  PowerSpectrum(const PowerSpectrum&) = delete;
  PowerSpectrum& operator=(const PowerSpectrum&) = delete;

  std::size_t length() const { return length_; }
  std::size_t bins() const { return length_ / 2 + 1; }

  // |X[k]|^2 for k = 0 to length/2 of the `length` samples as given (any
  // window is the caller's): bin k lies at k / length of the sample rate.
  void Compute(const float* samples, float* power);

 private:
  struct Transform;
  std::size_t length_;
  std::unique_ptr<Transform> transform_;
};
