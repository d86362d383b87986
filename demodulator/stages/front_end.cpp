#include "demodulator/stages/front_end.h"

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

void CoincidenceGate(CoincidenceGateState& state, const std::int32_t* input, std::int32_t* output,
                     std::size_t count) {
  std::uint32_t next = state.next;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t now = input[k];
    const std::int32_t shortAgo = state.history[(next - kGateShortDelay) & 15];
    const std::int32_t longAgo = state.history[(next - kGateLongDelay) & 15];
    state.history[next & 15] = now;
    ++next;
    output[k] = (now & shortAgo & longAgo) == 0;
  }
  state.next = next;
}
