#include "signalview/repair/speed_follow_step.h"

#include <algorithm>
#include <cmath>

#include "signalview/analysis/diagnosis/correction.h"

namespace {

// The speed at a sample is the mean of the readings 10 ms on either side:
// a swing of 10 Hz keeps 94 % of its depth, the frequency of a tone within
// a bit (its noise, the change at its ends) mostly evens out.
constexpr std::int64_t kHalfWindow = 480;
// A reading further than this from the speed is a change of tone or noise,
// and one further than kLargestSwing from the tones' own speed is noise
// (no tape wavers by more), so that noise cannot walk the speed away.
constexpr double kLargestJump = 0.06;
constexpr double kLargestSwing = 0.1;
// Samples well below the running level (silence, gaps) tell nothing.
constexpr double kQuietShare = 0.3;
constexpr double kLevelFollowing = 1.0 / 4800.0;

// Four-point cubic interpolation of samples a to d at `f` between b and c:
// the tones lie far below the rate, where it is close to exact.
float Cubic(float a, float b, float c, float d, double f) {
  const double p = d - c - a + b;
  const double q = a - b - p;
  const double r = c - a;
  return static_cast<float>(((p * f + q) * f + r) * f + b);
}

}  // namespace

SpeedFollowStep::SpeedFollowStep(double lowToneHz, double highToneHz)
    : lowHz_(lowToneHz), highHz_(highToneHz) {}

void SpeedFollowStep::Measure(std::complex<float> z) {
  const double power = std::norm(z);
  level_ += kLevelFollowing * (power - level_);
  float reading = 0;
  std::complex<float>& earlier = earlier_[static_cast<std::size_t>(read_) % kReadingLag];
  if (power > kQuietShare * kQuietShare * level_ && std::norm(earlier) > 0) {
    const double hz =
        std::arg(z * std::conj(earlier)) * kRepairRate / (2.0 * M_PI * kReadingLag);
    const double current = count_ > 0 ? sum_ / static_cast<double>(count_) : speed_;
    const double asLow = hz / lowHz_;
    const double asHigh = hz / highHz_;
    const double speed = std::fabs(asLow - current) < std::fabs(asHigh - current) ? asLow : asHigh;
    if (std::fabs(speed - current) < kLargestJump && std::fabs(speed - 1.0) < kLargestSwing) {
      reading = static_cast<float>(speed);
    }
  }
  earlier = z;
  readings_.push_back(reading);
  if (reading > 0) sum_ += reading, ++count_;
  ++read_;
}

// Settles the speeds of the samples up to `until`, each the mean of the
// readings within kHalfWindow of it (at the end, of those there are),
// dropping the readings that leave the window.
void SpeedFollowStep::SettleSpeeds(std::int64_t until) {
  for (std::int64_t n = base_ + static_cast<std::int64_t>(speeds_.size()); n < until; ++n) {
    if (count_ > 0) speed_ = sum_ / static_cast<double>(count_);
    speeds_.push_back(static_cast<float>(speed_));
    const std::int64_t leaving = n - kHalfWindow;
    if (leaving >= base_) {
      const float r = readings_[static_cast<std::size_t>(leaving - base_)];
      if (r > 0) sum_ -= r, --count_;
    }
  }
}

// Plays the input back at the settled speeds: each output sample lies
// 1/speed input samples after the one before.
void SpeedFollowStep::Play(std::vector<float>& out, bool last) {
  const std::int64_t settled = base_ + static_cast<std::int64_t>(speeds_.size());
  const std::int64_t end = base_ + static_cast<std::int64_t>(samples_.size());
  const auto at = [&](std::int64_t n) {
    return n < base_ || n >= end ? 0.0f : samples_[static_cast<std::size_t>(n - base_)];
  };
  while (true) {
    const std::int64_t whole = static_cast<std::int64_t>(std::floor(position_));
    if (last ? whole >= settled : whole + 2 >= settled) break;
    const double f = position_ - static_cast<double>(whole);
    out.push_back(Cubic(at(whole - 1), at(whole), at(whole + 1), at(whole + 2), f));
    position_ += 1.0 / speeds_[static_cast<std::size_t>(whole - base_)];
  }
  // Keep what the next output and the window still need.
  const std::int64_t keep =
      std::min(static_cast<std::int64_t>(std::floor(position_)) - 1, settled - kHalfWindow);
  if (keep > base_) {
    const auto drop = static_cast<std::ptrdiff_t>(keep - base_);
    samples_.erase(samples_.begin(), samples_.begin() + drop);
    readings_.erase(readings_.begin(), readings_.begin() + drop);
    speeds_.erase(speeds_.begin(), speeds_.begin() + drop);
    base_ = keep;
  }
}

void SpeedFollowStep::Process(std::vector<float>& block, bool last) {
  samples_.insert(samples_.end(), block.begin(), block.end());
  analytic_.Transform(block, last, &scratch_);
  // The analytic signal's values match the input's samples one for one;
  // those the filter adds at the end are none of the recording's.
  const std::int64_t end = base_ + static_cast<std::int64_t>(samples_.size());
  for (const std::complex<float>& z : scratch_) {
    if (read_ >= end) break;
    Measure(z);
    SettleSpeeds(read_ - kHalfWindow);
  }
  if (last) SettleSpeeds(read_);
  block.clear();
  Play(block, last);
}
