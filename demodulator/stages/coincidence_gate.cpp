#include "demodulator/stages/coincidence_gate.h"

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
