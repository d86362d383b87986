#include "signalview/analysis/sample_shares.h"

void CountSampleShares(SampleSharesState& state, const std::int32_t* samples, std::size_t count) {
  state.samples += count;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t x = samples[k];
    if (x >= kFullScaleLevel || x <= -kFullScaleLevel) ++state.fullScale;
    if (x == 0) {
      ++state.zeros;
      state.zeroSinceSign = true;
      continue;
    }
    const std::int32_t sign = x > 0 ? 1 : -1;
    if (sign > 0 && state.lastSign < 0) {
      ++state.rises;
      if (state.zeroSinceSign) ++state.risesThroughZero;
    }
    state.lastSign = sign;
    state.zeroSinceSign = false;
  }
}
