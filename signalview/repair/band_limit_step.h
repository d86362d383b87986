#pragma once

#include "signalview/repair/butterworth_filter.h"
#include "signalview/repair/repair_step.h"

// Limits noise to the band of the two tones: wide-band noise adds crossings
// of its own, and most of its power lies outside 900 to 2200 Hz.
class BandLimitStep : public RepairStep {
 public:
  BandLimitStep()
      : highPass_(ButterworthFilter::Kind::kHighPass, kOrder, kLowEdgeHz),
        lowPass_(ButterworthFilter::Kind::kLowPass, kOrder, kHighEdgeHz) {}
  void Process(std::vector<float>& block, bool) override {
    highPass_.Filter(block);
    lowPass_.Filter(block);
  }

  static constexpr double kLowEdgeHz = 900.0;
  static constexpr double kHighEdgeHz = 2200.0;

 private:
  static constexpr unsigned kOrder = 6;
  ButterworthFilter highPass_;
  ButterworthFilter lowPass_;
};
