#include "signalview/repair/zero_lift_step.h"

#include "signalview/repair/sample_conversion.h"

void ZeroLiftStep::Process(std::vector<float>& block, bool last) {
  scratch_.clear();
  for (const float x : block) {
    if (x == 0.0f) {
      // So long a run is silence, not a crossing: it goes out as it is, and
      // silence is never held whole.
      if (++heldZeros_ == kLongestLift) {
        scratch_.insert(scratch_.end(), heldZeros_, 0.0f);
        heldZeros_ = 0;
      }
      continue;
    }
    scratch_.insert(scratch_.end(), heldZeros_, x > 0 ? kSmallestSample : -kSmallestSample);
    heldZeros_ = 0;
    scratch_.push_back(x);
  }
  if (last) {
    scratch_.insert(scratch_.end(), heldZeros_, 0.0f);
    heldZeros_ = 0;
  }
  block.swap(scratch_);
}
