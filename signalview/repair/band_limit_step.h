#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Limits noise to the band of the two tones: wide-band noise adds crossings
// of its own, and most of its power lies outside 900 to 2200 Hz. A filter
// of linear phase (windowed sinc), since one that delays the tones' sidebands
// unequally moves the crossings itself; its delay is taken out.
class BandLimitStep : public RepairStep {
 public:
  BandLimitStep();
  ~BandLimitStep() override;
  BandLimitStep(const BandLimitStep&) = delete;
  BandLimitStep& operator=(const BandLimitStep&) = delete;
  void Process(std::vector<float>& block, bool last) override;

  static constexpr double kLowEdgeHz = 900.0;
  static constexpr double kHighEdgeHz = 2200.0;

 private:
  struct Filter;
  Filter* filter_;
  std::vector<float> scratch_;
};
