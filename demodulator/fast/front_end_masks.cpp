#include "demodulator/fast/front_end_masks.h"

#include "demodulator/fast/lane_masks.h"

namespace {

// The low 16 bits of `bits` turned right by `shift` (0 to 15).
std::uint32_t RotateRight16(std::uint32_t bits, std::uint32_t shift) {
  return ((bits >> shift) | (bits << (16 - shift))) & 0xFFFF;
}

}  // namespace

void ZeroCrossingMasks(ZeroCrossingState& state, const std::int32_t* samples, std::size_t count,
                       BlockMask& marks) {
  if (count == 0) {
    marks = {};
    return;
  }
  BlockMask positive;
  BlockMask negative;
  SignMasks(samples, count, positive, negative);
  // The sample before the block stands at bit 63 of the word before word 0.
  std::uint64_t positiveBefore = std::uint64_t{state.previousSample > 0} << 63;
  std::uint64_t negativeBefore = std::uint64_t{state.previousSample < 0} << 63;
  for (std::size_t word = 0; word < marks.size(); ++word) {
    const std::uint64_t wasPositive = ShiftLater(positive[word], positiveBefore, 1);
    const std::uint64_t wasNegative = ShiftLater(negative[word], negativeBefore, 1);
    // A fall to zero or below after a positive sample; a rise above zero
    // after a negative one.
    marks[word] = (wasPositive & ~positive[word]) | (wasNegative & positive[word]);
    positiveBefore = positive[word];
    negativeBefore = negative[word];
  }
  ClearFrom(marks, count);
  state.previousSample = samples[count - 1];
}

void PulseStretcherMasks(PulseStretcherState& state, const BlockMask& marks, std::size_t count,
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

void CoincidenceGateMasks(CoincidenceGateState& state, const BlockMask& held, std::size_t count,
                          BlockMask& gate) {
  // The ring as bits: bit j for history[j]. Turned so that the input `age`
  // samples before the block lands at bit 64 - age, it gives the 13 inputs
  // before the block, newest at bit 63.
  std::uint32_t ring = 0;
  for (std::uint32_t j = 0; j < 16; ++j) ring |= std::uint32_t{state.history[j] != 0} << j;
  std::uint64_t before = std::uint64_t{RotateRight16(ring, state.next & 15) & 0xFFF8} << 48;
  for (std::size_t word = 0; word < gate.size(); ++word) {
    const std::uint64_t now = held[word];
    gate[word] =
        ~(now & ShiftLater(now, before, kGateShortDelay) & ShiftLater(now, before, kGateLongDelay));
    before = now;
  }
  ClearFrom(gate, count);

  if (count < 16) {
    for (std::size_t k = 0; k < count; ++k) {
      state.history[(state.next + k) & 15] = static_cast<std::int32_t>(BitOf(held, k));
    }
  } else {
    // The last 16 inputs fill the ring: input count - 16 + i goes to entry
    // (next + count + i) & 15.
    const std::uint32_t last = static_cast<std::uint32_t>(BitsFrom(held, count - 16)) & 0xFFFF;
    const std::uint32_t entries =
        RotateRight16(last, (0u - state.next - static_cast<std::uint32_t>(count)) & 15);
    for (std::uint32_t j = 0; j < 16; ++j) {
      state.history[j] = static_cast<std::int32_t>((entries >> j) & 1);
    }
  }
  state.next += static_cast<std::uint32_t>(count);
}
