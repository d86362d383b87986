#include "signalview/repair/band_limit_step.h"

#include <liquid/liquid.h>

#include <algorithm>
#include <numeric>

#include "signalview/analysis/diagnosis/correction.h"

namespace {

// Wide enough a transition to keep the filter short, steep enough to keep
// most of the noise out.
constexpr double kTransitionHz = 400.0;
constexpr float kStopBandDb = 40.0f;

// A windowed-sinc low-pass of unity gain at 0 Hz.
std::vector<float> LowPass(unsigned length, double cutoffHz) {
  std::vector<float> taps(length);
  liquid_firdes_kaiser(length, static_cast<float>(cutoffHz / kRepairRate), kStopBandDb, 0.0f,
                       taps.data());
  const float sum = std::accumulate(taps.begin(), taps.end(), 0.0f);
  for (float& tap : taps) tap /= sum;
  return taps;
}

}  // namespace

struct BandLimitStep::Filter {
  firfilt_rrrf filter;
  unsigned delay;
  unsigned toDrop;  // outputs still to come before the first sample's
  ~Filter() { firfilt_rrrf_destroy(filter); }
};

BandLimitStep::BandLimitStep() {
  // Odd, so that the delay is a whole number of samples.
  const unsigned length =
      estimate_req_filter_len(static_cast<float>(kTransitionHz / kRepairRate), kStopBandDb) | 1u;
  std::vector<float> taps = LowPass(length, kHighEdgeHz);
  const std::vector<float> below = LowPass(length, kLowEdgeHz);
  for (unsigned k = 0; k < length; ++k) taps[k] -= below[k];
  const unsigned delay = (length - 1) / 2;
  filter_ = new Filter{firfilt_rrrf_create(taps.data(), length), delay, delay};
}

BandLimitStep::~BandLimitStep() { delete filter_; }

void BandLimitStep::Process(std::vector<float>& block, bool last) {
  // Zeros push the samples still inside the filter out.
  if (last) block.resize(block.size() + filter_->delay, 0.0f);
  scratch_.resize(block.size());
  if (!block.empty()) {
    firfilt_rrrf_execute_block(filter_->filter, block.data(), static_cast<unsigned>(block.size()),
                               scratch_.data());
  }
  // The filter's delay is taken off the front, so the timing is kept.
  const std::size_t early = std::min<std::size_t>(filter_->toDrop, scratch_.size());
  filter_->toDrop -= static_cast<unsigned>(early);
  block.assign(scratch_.begin() + static_cast<std::ptrdiff_t>(early), scratch_.end());
}
