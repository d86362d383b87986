#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Sets the level: the loudest sample of the recording comes out at half of
// full scale, so that quiet audio is heard and uses the 32-bit samples, and
// nothing clips after the other steps.
class LevelStep : public RepairStep {
 public:
  explicit LevelStep(double gain) : gain_(static_cast<float>(gain)) {}
  void Process(std::vector<float>& block, bool) override {
    for (float& x : block) x *= gain_;
  }

  static constexpr double kTargetPeak = 0.5;

 private:
  float gain_;
};
