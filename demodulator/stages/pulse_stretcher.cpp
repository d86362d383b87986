#include "demodulator/stages/pulse_stretcher.h"

void PulseStretcher(PulseStretcherState& state, const std::int32_t* input, std::int32_t* output,
                    std::size_t count) {
  std::int32_t remaining = state.holdRemaining;
  for (std::size_t k = 0; k < count; ++k) {
    if (input[k] != 0) {
      remaining = kPulseHold - 1;
      output[k] = 1;
    } else if (remaining != 0) {
      --remaining;
      output[k] = 1;
    } else {
      output[k] = 0;
    }
  }
  state.holdRemaining = remaining;
}
