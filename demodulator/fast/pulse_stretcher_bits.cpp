#include "demodulator/fast/pulse_stretcher_bits.h"

void PulseStretcherBits(PulseStretcherState& state, const BlockMask& marks, std::size_t count,
                        BlockMask& held) {
  // Each mark spreads over its own sample and the 14 after it: spreads of
  // 1, 2, 4 and 7 more samples in turn cover 0 to 14. The word before only
  // needs its top bits right, which the same steps give without its own
  // predecessor.
  std::uint64_t before = 0;
  for (std::size_t word = 0; word < held.size(); ++word) {
    const std::uint64_t current = marks[word];
    const std::uint64_t two = current | ShiftLater(current, before, 1);
    const std::uint64_t twoBefore = before | before << 1;
    const std::uint64_t four = two | ShiftLater(two, twoBefore, 2);
    const std::uint64_t fourBefore = twoBefore | twoBefore << 2;
    const std::uint64_t eight = four | ShiftLater(four, fourBefore, 4);
    const std::uint64_t eightBefore = fourBefore | fourBefore << 4;
    held[word] = eight | ShiftLater(eight, eightBefore, 7);
    before = current;
  }
  // A hold carried in from the previous block covers its first samples.
  const std::size_t carried = static_cast<std::size_t>(state.holdRemaining);
  if (carried > 0) held[0] |= (std::uint64_t{1} << carried) - 1;
  ClearFrom(held, count);

  std::int32_t remaining = state.holdRemaining - static_cast<std::int32_t>(count);
  if (remaining < 0) remaining = 0;
  for (std::size_t age = 0; age < kPulseHold - 1 && age < count; ++age) {
    if (BitOf(marks, count - 1 - age)) {
      remaining = kPulseHold - 1 - static_cast<std::int32_t>(age);
      break;
    }
  }
  state.holdRemaining = remaining;
}
