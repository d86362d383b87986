#include "signalview/repair/butterworth_filter.h"

#include <liquid/liquid.h>

#include "signalview/analysis/diagnosis/correction.h"

struct ButterworthFilter::Design {
  iirfilt_rrrf filter;
  ~Design() { iirfilt_rrrf_destroy(filter); }
};

ButterworthFilter::ButterworthFilter(Kind kind, unsigned order, double cutoffHz)
    : design_(new Design{iirfilt_rrrf_create_prototype(
          LIQUID_IIRDES_BUTTER,
          kind == Kind::kLowPass ? LIQUID_IIRDES_LOWPASS : LIQUID_IIRDES_HIGHPASS,
          LIQUID_IIRDES_SOS, order, static_cast<float>(cutoffHz / kRepairRate), 0.0f, 1.0f,
          60.0f)}) {}

ButterworthFilter::~ButterworthFilter() { delete design_; }

void ButterworthFilter::Filter(std::vector<float>& block) {
  if (!block.empty()) {
    iirfilt_rrrf_execute_block(design_->filter, block.data(), static_cast<unsigned>(block.size()),
                               block.data());
  }
}
