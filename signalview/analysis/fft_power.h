#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The power spectrum of a stretch of samples, through KissFFT's real FFT
// (BSD licence), under a Hann window. Both the diagnostics and the window's
// spectrogram take their spectra from here.
class PowerSpectrum {
 public:
  // `size`: samples per spectrum, even.
  explicit PowerSpectrum(std::size_t size);
  ~PowerSpectrum();
  PowerSpectrum(const PowerSpectrum&) = delete;
  PowerSpectrum& operator=(const PowerSpectrum&) = delete;

  std::size_t size() const { return size_; }
  std::size_t bins() const { return size_ / 2 + 1; }
  // The frequency of bin k is k * sampleRate / size().
  double BinHz(double sampleRate) const { return sampleRate / static_cast<double>(size_); }

  // The power in each of the bins() bins of `size()` samples, in full-scale
  // units: a sine of amplitude A (a fraction of full scale) gives bins that
  // add up to about A^2 / 2, its power; white noise of power P spreads P
  // over all bins.
  const std::vector<float>& Compute(const std::int32_t* samples);

 private:
  struct Plan;
  std::size_t size_;
  std::unique_ptr<Plan> plan_;
  std::vector<float> window_;
  std::vector<float> input_;
  std::vector<float> power_;
};
