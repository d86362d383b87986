#include "demodulator/stages/zero_crossing_detector.h"

void ZeroCrossingDetector(ZeroCrossingState& state, const std::int32_t* input, std::int32_t* output,
                          std::size_t count) {
  std::int32_t previous = state.previousSample;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t current = input[k];
    // Zero counts as the negative side after a positive sample, but a rise
    // needs a truly negative sample before it.
    output[k] = (previous > 0 && current <= 0) || (previous < 0 && current > 0);
    previous = current;
  }
  state.previousSample = previous;
}
