#include "demodulator/fast/coincidence_gate_bits.h"

namespace {

// The low 16 bits of `bits` turned right by `shift` (0 to 15).
std::uint32_t RotateRight16(std::uint32_t bits, std::uint32_t shift) {
  return ((bits >> shift) | (bits << (16 - shift))) & 0xFFFF;
}

}  // namespace

void CoincidenceGateBits(CoincidenceGateState& state, const BlockMask& held, std::size_t count,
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
