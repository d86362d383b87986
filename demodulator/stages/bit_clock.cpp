#include "demodulator/stages/bit_clock.h"

int BitClock(BitClockState& state, const std::int32_t* decisions, std::size_t count,
             BitRing& ring) {
  if (count == 0) return 0;
  std::int32_t previous = state.previousDecision;
  state.previousDecision = decisions[count - 1];
  int taken = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t counter = state.sampleCounter;
    const std::int32_t decision = decisions[k];
    const bool change = decision != previous;
    previous = decision;
    if (change && counter <= kEarlyZoneEnd) state.early = 1;
    if (change && counter >= kLateZoneStart) state.late = 1;
    if (counter > kHalfPeriod) {
      state.armed = 1;
      const bool ends = (counter == kShortEnd && state.early && !state.late) ||
                        (counter == kNominalEnd && !state.early && !state.late) ||
                        counter == kLongEnd;
      if (ends) {
        state.sampleCounter = 0;
        state.early = 0;
        state.late = 0;
      } else {
        state.sampleCounter = counter + 1;
      }
    } else {
      if (state.armed) {
        PushBit(ring, decision == 0);
        ++taken;
        state.armed = 0;
      }
      state.sampleCounter = counter + 1;
    }
  }
  return taken;
}
