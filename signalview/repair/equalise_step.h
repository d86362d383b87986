#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Brings the weaker tone up towards the other: a receiver's audio filter
// or an echo can leave one tone far below the other, where noise or what
// lies below the band moves its crossings first. A peaking filter (a
// biquad an octave wide) raises the weaker tone by `gain`, the other tone
// less (a gain of 4 leaves it about 1.8) and DC, hum and hiss far from the
// tones as they were. Wide and short, it does not ring on into the other
// tone's bits, as a narrow band-pass round the weaker tone would.
class EqualiseStep : public RepairStep {
 public:
  EqualiseStep(double weakToneHz, double gain);
  void Process(std::vector<float>& block, bool last) override;

 private:
  double b_[3] = {1, 0, 0};
  double a_[3] = {1, 0, 0};  // a_[0] is 1
  double x_[2] = {0, 0};     // the last two inputs, newest first
  double y_[2] = {0, 0};     // and outputs
};
