#include "signalview/repair/resample_step.h"

#include <liquid/liquid.h>

#include <cmath>

// liquid's single-stage resampler: its multi-stage one leaks memory in the
// design of its half-band stages (liquid 1.5).
struct ResampleStep::Resampler {
  resamp_rrrf resampler;
  ~Resampler() { resamp_rrrf_destroy(resampler); }
};

ResampleStep::ResampleStep(double ratio)
    : resampler_(new Resampler{resamp_rrrf_create_default(static_cast<float>(ratio))}),
      ratio_(ratio) {}

ResampleStep::~ResampleStep() { delete resampler_; }

void ResampleStep::Process(std::vector<float>& block, bool last) {
  if (last) {
    // Zeros push the samples still inside the filter out.
    block.resize(block.size() + resamp_rrrf_get_delay(resampler_->resampler) + 2, 0.0f);
  }
  scratch_.resize(static_cast<std::size_t>(std::ceil(static_cast<double>(block.size()) * ratio_)) +
                  64);
  unsigned produced = 0;
  if (!block.empty()) {
    resamp_rrrf_execute_block(resampler_->resampler, block.data(),
                              static_cast<unsigned>(block.size()), scratch_.data(), &produced);
  }
  block.assign(scratch_.begin(), scratch_.begin() + produced);
}
