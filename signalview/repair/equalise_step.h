#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Brings the weaker tone up towards the other: a receiver's audio filter
// can leave one tone far below the other, where noise moves its crossings
// first. A shelf (a biquad with a slope of 1), centred midway between the
// tones, lifts the weaker tone's side of the band by `gain` and leaves the
// other side as it was; the receiver's filter has lowered that side's noise
// with the tone, so the shelf gives back the tones' balance without making
// the noise worse than it was before the filter. A shelf, unlike a narrow
// band-pass round the weaker tone, does not ring on into the other tone's
// bits.
class EqualiseStep : public RepairStep {
 public:
  EqualiseStep(double weakToneHz, double gain);
  void Process(std::vector<float>& block, bool last) override;

  // The tones' spacing, from which the middle follows.
  static constexpr double kToneSpacingHz = 600.0;

 private:
  double b_[3] = {1, 0, 0};
  double a_[3] = {1, 0, 0};  // a_[0] is 1
  double x_[2] = {0, 0};     // the last two inputs, newest first
  double y_[2] = {0, 0};     // and outputs
};
