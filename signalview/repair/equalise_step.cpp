#include "signalview/repair/equalise_step.h"

#include <cmath>

#include "signalview/analysis/diagnosis/correction.h"

namespace {

// Wider, it raises the other tone nearly as much; narrower, it rings.
constexpr double kBandOctaves = 1.0;

}  // namespace

// The peaking filter of the audio equaliser cookbook.
EqualiseStep::EqualiseStep(double weakToneHz, double gain) {
  const double a = std::sqrt(gain);  // the square root of the gain as power
  const double w = 2 * M_PI * weakToneHz / kRepairRate;
  const double cosW = std::cos(w);
  const double sinW = std::sin(w);
  const double alpha = sinW * std::sinh(std::log(2.0) / 2 * kBandOctaves * w / sinW);
  const double a0 = 1 + alpha / a;
  b_[0] = (1 + alpha * a) / a0;
  b_[1] = -2 * cosW / a0;
  b_[2] = (1 - alpha * a) / a0;
  a_[1] = -2 * cosW / a0;
  a_[2] = (1 - alpha / a) / a0;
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
