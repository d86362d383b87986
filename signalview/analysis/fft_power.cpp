#include "signalview/analysis/fft_power.h"

#include <kiss_fftr.h>

#include <cmath>

namespace {

constexpr double kFullScale = 2147483648.0;

}  // namespace

struct PowerSpectrum::Plan {
  explicit Plan(std::size_t size)
      : config(kiss_fftr_alloc(static_cast<int>(size), 0, nullptr, nullptr)), out(size / 2 + 1) {}
  ~Plan() { kiss_fftr_free(config); }
  kiss_fftr_cfg config;
  std::vector<kiss_fft_cpx> out;
};

PowerSpectrum::PowerSpectrum(std::size_t size)
    : size_(size), plan_(std::make_unique<Plan>(size)), window_(size), input_(size),
      power_(size / 2 + 1) {
  double windowPower = 0;
  for (std::size_t k = 0; k < size; ++k) {
    const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(k) /
                                          static_cast<double>(size));
    window_[k] = static_cast<float>(w);
    windowPower += w * w;
  }
  // Parseval: the bins of one-sided power add up to the stretch's power.
  const double scale = 1 / std::sqrt(windowPower * static_cast<double>(size) / 2) / kFullScale;
  for (float& w : window_) w = static_cast<float>(w * scale);
}

PowerSpectrum::~PowerSpectrum() = default;

const std::vector<float>& PowerSpectrum::Compute(const std::int32_t* samples) {
  for (std::size_t k = 0; k < size_; ++k) {
    input_[k] = static_cast<float>(samples[k]) * window_[k];
  }
  kiss_fftr(plan_->config, input_.data(), plan_->out.data());
  for (std::size_t k = 0; k < power_.size(); ++k) {
    const kiss_fft_cpx c = plan_->out[k];
    power_[k] = c.r * c.r + c.i * c.i;
  }
  // The bins at 0 and at half the rate have no mirror image.
  power_.front() /= 2;
  power_.back() /= 2;
  return power_;
}
