#include "signalview/repair/tone_follow_step.h"

#include <algorithm>
#include <cmath>

#include "signalview/repair/repair_rate.h"

namespace {

// The tones are followed over about 50 ms: fast enough for a drift of
// hundreds of hertz a second, slow enough that a run of equal bits does not
// pull one tone onto the other.
constexpr double kToneFollowing = 1.0 / 2400.0;
constexpr double kStepSmoothing = 1.0 / 8.0;
constexpr double kLevelFollowing = 1.0 / 4800.0;
// Samples well below the running level (silence, gaps) tell nothing of the tones.
constexpr double kQuietShare = 0.3;
constexpr double kHighestToneHz = 4000.0;

}  // namespace

ToneFollowStep::ToneFollowStep(double lowToneHz, double highToneHz)
    : lowHz_(lowToneHz), highHz_(highToneHz) {
  mixer_.SetShift(kToneMiddleHz - 0.5 * (lowHz_ + highHz_));
}

void ToneFollowStep::Process(std::vector<float>& block, bool last) {
  analytic_.Transform(block, last, &scratch_);
  block.resize(scratch_.size());
  for (std::size_t k = 0; k < scratch_.size(); ++k) {
    const std::complex<float> z = scratch_[k];
    const double magnitude = std::abs(z);
    level_ += kLevelFollowing * (magnitude - level_);
    if (magnitude > kQuietShare * level_ && std::abs(previous_) > 0) {
      smoothedStep_ += kStepSmoothing * (std::arg(z * std::conj(previous_)) - smoothedStep_);
      const double hz = std::clamp(smoothedStep_ * kRepairRate / (2.0 * M_PI), 0.0, kHighestToneHz);
      double& side = hz < 0.5 * (lowHz_ + highHz_) ? lowHz_ : highHz_;
      side += kToneFollowing * (hz - side);
      mixer_.SetShift(kToneMiddleHz - 0.5 * (lowHz_ + highHz_));
    }
    previous_ = z;
    block[k] = mixer_.Mix(z);
  }
}
