#include "signalview/repair/equalise_step.h"

#include <liquid/liquid.h>

#include "signalview/analysis/diagnosis/correction.h"

struct EqualiseStep::Filter {
  iirfilt_rrrf filter;
  ~Filter() { iirfilt_rrrf_destroy(filter); }
};

EqualiseStep::EqualiseStep(double weakToneHz, double gain)
    : filter_(new Filter{iirfilt_rrrf_create_prototype(
          LIQUID_IIRDES_BUTTER, LIQUID_IIRDES_BANDPASS, LIQUID_IIRDES_SOS, 2,
          // liquid's band-pass takes its upper edge and its centre.
          static_cast<float>((weakToneHz + kHalfBandHz) / kRepairRate),
          static_cast<float>(weakToneHz / kRepairRate), 1.0f, 60.0f)}),
      extra_(static_cast<float>(gain - 1)) {}

EqualiseStep::~EqualiseStep() { delete filter_; }

void EqualiseStep::Process(std::vector<float>& block, bool) {
  if (block.empty()) return;
  band_.resize(block.size());
  iirfilt_rrrf_execute_block(filter_->filter, block.data(), static_cast<unsigned>(block.size()),
                             band_.data());
  for (std::size_t k = 0; k < block.size(); ++k) block[k] += extra_ * band_[k];
}
