#include "signalview/repair/resample_step.h"

#include <liquid/liquid.h>

#include <cmath>

namespace {
constexpr float kStopBandDb = 60.0f;
}

struct ResampleStep::Resampler {
  msresamp_rrrf resampler;
  ~Resampler() { msresamp_rrrf_destroy(resampler); }
};

ResampleStep::ResampleStep(double ratio)
    : resampler_(new Resampler{msresamp_rrrf_create(static_cast<float>(ratio), kStopBandDb)}),
      ratio_(ratio) {}

ResampleStep::~ResampleStep() { delete resampler_; }

void ResampleStep::Process(std::vector<float>& block, bool last) {
  if (last) {
    // Zeros push the samples still inside the filter out.
    const double delay = msresamp_rrrf_get_delay(resampler_->resampler);
    block.resize(block.size() + static_cast<std::size_t>(std::ceil(delay / ratio_)) + 2, 0.0f);
  }
  scratch_.resize(static_cast<std::size_t>(std::ceil(static_cast<double>(block.size()) * ratio_)) +
                  64);
  unsigned produced = 0;
  if (!block.empty()) {
    msresamp_rrrf_execute(resampler_->resampler, block.data(),
                          static_cast<unsigned>(block.size()), scratch_.data(), &produced);
  }
  block.assign(scratch_.begin(), scratch_.begin() + produced);
}
