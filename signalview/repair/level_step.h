#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Sets the level by a gain (one that brings the loudest sample to
// kLevelTargetPeak).
class LevelStep : public RepairStep {
 public:
  explicit LevelStep(double gain) : gain_(static_cast<float>(gain)) {}
  void Process(std::vector<float>& block, bool) override {
    for (float& x : block) x *= gain_;
  }

 private:
  float gain_;
};
