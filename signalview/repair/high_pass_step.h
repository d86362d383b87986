#pragma once

#include "signalview/repair/butterworth_filter.h"
#include "signalview/repair/repair_step.h"

// Removes DC and mains hum: an offset or a low hum moves the zero crossings
// the detector counts, or hides them altogether. The cut lies well below
// the lower tone, so the tones pass unchanged.
class HighPassStep : public RepairStep {
 public:
  explicit HighPassStep(double cutoffHz)
      : filter_(ButterworthFilter::Kind::kHighPass, kOrder, cutoffHz) {}
  void Process(std::vector<float>& block, bool) override { filter_.Filter(block); }

 private:
  static constexpr unsigned kOrder = 8;
  ButterworthFilter filter_;
};
