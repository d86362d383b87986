#pragma once

#include <complex>
#include <vector>

// The analytic signal of a real one (Hilbert transform), for the steps that
// move tones in frequency without touching their timing. Its output lags
// the input by kDelay samples; the last block is padded so nothing is lost.
class AnalyticSignal {
 public:
  static constexpr unsigned kSemiLength = 16;
  static constexpr unsigned kDelay = 2 * kSemiLength;

  AnalyticSignal();
  ~AnalyticSignal();
  AnalyticSignal(const AnalyticSignal&) = delete;
  AnalyticSignal& operator=(const AnalyticSignal&) = delete;

  // One complex value per real input, kDelay more with the last block; the
  // first kDelay values of the whole stream (the filter filling) are dropped.
  void Transform(const std::vector<float>& block, bool last, std::vector<std::complex<float>>* out);

 private:
  struct Filter;
  Filter* filter_;
  unsigned toDrop_ = kDelay;
};
