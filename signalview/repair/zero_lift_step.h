#pragma once

#include <cstddef>
#include <vector>

#include "signalview/repair/repair_step.h"

// Lifts samples of exactly 0 off zero: the detector marks a fall through a
// 0 but never a rise through one, so 8-bit or very quiet audio, full of
// zeros at its crossings, loses every other crossing. A 0 takes the sign of
// the next sample that is not 0, as small as the 32-bit samples allow, so a
// rise through 0 is marked where it happens and a fall stays where it was.
class ZeroLiftStep : public RepairStep {
 public:
  void Process(std::vector<float>& block, bool last) override;

  // Zeros at a crossing of a tone come a few at a time; 10 ms of them are
  // silence.
  static constexpr std::size_t kLongestLift = 480;

 private:
  std::size_t heldZeros_ = 0;  // zeros at the end of the last block, not yet given out
  std::vector<float> scratch_;
};
