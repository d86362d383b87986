#include "signalview/repair/equalise_step.h"

#include <cmath>

#include "signalview/analysis/diagnosis/correction.h"

namespace {

constexpr double kShelfSlope = 1.0;

}  // namespace

// The shelf of the audio equaliser cookbook: high for a weak upper tone,
// low for a weak lower one.
EqualiseStep::EqualiseStep(double weakToneHz, double gain) {
  const bool upperWeak = weakToneHz > kToneMiddleHz;
  const double middleHz = weakToneHz + (upperWeak ? -0.5 : 0.5) * kToneSpacingHz;
  const double a = std::sqrt(gain);  // the square root of the gain as power
  const double w = 2 * M_PI * middleHz / kRepairRate;
  const double cosW = std::cos(w);
  const double alpha = std::sin(w) / 2 * std::sqrt((a + 1 / a) * (1 / kShelfSlope - 1) + 2);
  const double root = 2 * std::sqrt(a) * alpha;
  const double s = upperWeak ? 1 : -1;  // the high shelf's signs, or the low one's
  const double b0 = a * ((a + 1) + s * (a - 1) * cosW + root);
  const double b1 = -2 * s * a * ((a - 1) + s * (a + 1) * cosW);
  const double b2 = a * ((a + 1) + s * (a - 1) * cosW - root);
  const double a0 = (a + 1) - s * (a - 1) * cosW + root;
  const double a1 = 2 * s * ((a - 1) - s * (a + 1) * cosW);
  const double a2 = (a + 1) - s * (a - 1) * cosW - root;
  b_[0] = b0 / a0;
  b_[1] = b1 / a0;
  b_[2] = b2 / a0;
  a_[1] = a1 / a0;
  a_[2] = a2 / a0;
}

void EqualiseStep::Process(std::vector<float>& block, bool) {
  for (float& sample : block) {
    const double x = sample;
    const double y =
        b_[0] * x + b_[1] * x_[0] + b_[2] * x_[1] - a_[1] * y_[0] - a_[2] * y_[1];
    x_[1] = x_[0];
    x_[0] = x;
    y_[1] = y_[0];
    y_[0] = y;
    sample = static_cast<float>(y);
  }
}
