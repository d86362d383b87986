#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Changes the number of samples by `ratio` (out per in) with a band-limited
// resampler: to bring samples taken at another rate to 48 000 a second, or
// to stretch the bits of a sender whose clock runs fast.
class ResampleStep : public RepairStep {
 public:
  explicit ResampleStep(double ratio);
  ~ResampleStep() override;
  ResampleStep(const ResampleStep&) = delete;
  ResampleStep& operator=(const ResampleStep&) = delete;
  void Process(std::vector<float>& block, bool last) override;

 private:
  struct Resampler;
  Resampler* resampler_;
  double ratio_;
  std::vector<float> scratch_;
};
