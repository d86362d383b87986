#include "signalview/repair/tone_follow_step.h"

#include <algorithm>
#include <cmath>

#include "signalview/analysis/diagnosis/correction.h"

namespace {

// The tones are followed over about 50 ms: fast enough for a drift of
// hundreds of hertz a second, slow enough that a run of equal bits does not
// pull one tone onto the other.
constexpr std::size_t kFollowingSamples = 2400;
constexpr double kToneFollowing = 1.0 / kFollowingSamples;
constexpr double kStepSmoothing = 1.0 / 8.0;
constexpr double kLevelFollowing = 1.0 / 4800.0;
// Samples well below the running level (silence, gaps) tell nothing of the
// tones; the level is that of the power, the share one of the magnitude.
constexpr double kQuietShare = 0.3;
constexpr double kHighestToneHz = 4000.0;
constexpr std::size_t kShiftSamples = 32;

}  // namespace

ToneFollowStep::ToneFollowStep(double lowToneHz, double highToneHz)
    : delayLine_(kFollowingSamples), lowHz_(lowToneHz), highHz_(highToneHz) {}

void ToneFollowStep::Measure(std::complex<float> z) {
  const double power = std::norm(z);
  level_ += kLevelFollowing * (power - level_);
  if (power > kQuietShare * kQuietShare * level_ && std::norm(previous_) > 0) {
    smoothedStep_ += kStepSmoothing * (std::arg(z * std::conj(previous_)) - smoothedStep_);
    const double hz = std::clamp(smoothedStep_ * kRepairRate / (2.0 * M_PI), 0.0, kHighestToneHz);
    double& side = hz < 0.5 * (lowHz_ + highHz_) ? lowHz_ : highHz_;
    side += kToneFollowing * (hz - side);
  }
  previous_ = z;
}

void ToneFollowStep::Process(std::vector<float>& block, bool last) {
  analytic_.Transform(block, last, &scratch_);
  // The running means lag the tones by about their span, so the samples are
  // moved by what was measured that much later: a steady drift is met where
  // it is, not behind it. The delay line's samples come out after the last
  // block.
  if (last) scratch_.resize(scratch_.size() + kFollowingSamples, {0.0f, 0.0f});
  const std::size_t measured = scratch_.size() - (last ? kFollowingSamples : 0);
  block.clear();
  for (std::size_t k = 0; k < scratch_.size(); ++k) {
    if (k < measured) Measure(scratch_[k]);
    const std::complex<float> leaving = delayLine_[next_];
    delayLine_[next_] = scratch_[k];
    next_ = (next_ + 1) % delayLine_.size();
    if (filled_ < delayLine_.size()) {
      ++filled_;  // the line is still filling: nothing comes out yet
    } else {
      delayed_.push_back(leaving);
    }
    // The shift changes little over a few samples; they are moved together,
    // the same however the blocks fall.
    if (delayed_.size() == kShiftSamples || (last && k + 1 == scratch_.size())) {
      mixer_.SetShift(kToneMiddleHz - 0.5 * (lowHz_ + highHz_));
      block.resize(block.size() + delayed_.size());
      mixer_.Mix(delayed_.data(), delayed_.size(), block.data() + block.size() - delayed_.size());
      delayed_.clear();
    }
  }
}
