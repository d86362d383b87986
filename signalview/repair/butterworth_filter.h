#pragma once

#include <vector>

// A Butterworth low-pass or high-pass filter in second-order sections,
// run sample by sample over a block in place.
class ButterworthFilter {
 public:
  enum class Kind { kLowPass, kHighPass };
  ButterworthFilter(Kind kind, unsigned order, double cutoffHz);
  ~ButterworthFilter();
  ButterworthFilter(const ButterworthFilter&) = delete;
  ButterworthFilter& operator=(const ButterworthFilter&) = delete;

  void Filter(std::vector<float>& block);

 private:
  struct Design;
  Design* design_;
};
