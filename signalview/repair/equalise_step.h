#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Brings the weaker tone up to the other: a receiver's filter or its
// de-emphasis can leave one tone far below the other, where noise moves
// its crossings first. The band round the weaker tone is added again,
// times the gain less one; a band-pass passes its centre in phase, so the
// tone comes out that much stronger and the other, 600 Hz away, nearly as
// it was.
class EqualiseStep : public RepairStep {
 public:
  EqualiseStep(double weakToneHz, double gain);
  ~EqualiseStep() override;
  EqualiseStep(const EqualiseStep&) = delete;
  EqualiseStep& operator=(const EqualiseStep&) = delete;
  void Process(std::vector<float>& block, bool last) override;

  static constexpr double kHalfBandHz = 150.0;

 private:
  struct Filter;
  Filter* filter_;
  float extra_;  // gain - 1
  std::vector<float> band_;
};
