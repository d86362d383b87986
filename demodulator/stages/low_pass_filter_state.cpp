#include "demodulator/stages/low_pass_filter_state.h"

void BringRingUpToDate(LowPassFilterState& state) {
  for (std::uint32_t age = 0; age < state.ringBehind; ++age) {
    const std::uint32_t bit = 127 - age;
    state.history[(state.writeIndex + age) & (kFilterRingSize - 1)] =
        static_cast<double>((state.recentBits[bit / 64] >> (bit % 64)) & 1);
  }
  state.ringBehind = 0;
}

void TakeBitsFromRing(LowPassFilterState& state) {
  state.otherValuesLeft = 0;
  for (std::uint32_t age = 0; age < kFilterRingSize; ++age) {
    const double value = state.history[(state.writeIndex + age) & (kFilterRingSize - 1)];
    const std::uint32_t bit = 127 - age;
    const std::uint64_t one = std::uint64_t{1} << (bit % 64);
    state.recentBits[bit / 64] =
        value != 0.0 ? state.recentBits[bit / 64] | one : state.recentBits[bit / 64] & ~one;
    // The youngest other value decides how long until all have gone.
    if (value != 0.0 && value != 1.0 && state.otherValuesLeft == 0 && age + 1 < kFilterTaps) {
      state.otherValuesLeft = static_cast<std::uint32_t>(kFilterTaps - 1 - age);
    }
  }
}
