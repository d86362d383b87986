#include "demodulator/fast/bit_clock_bits.h"

namespace {

// Bits from..to (inclusive) set.
constexpr std::uint64_t RangeBits(std::int32_t from, std::int32_t to) {
  return ((std::uint64_t{1} << (to - from + 1)) - 1) << from;
}

}  // namespace

int BitClockBits(BitClockState& state, const BlockMask& decisions, std::size_t count,
                 BitRing& ring) {
  if (count == 0) return 0;
  // changes bit k: decision k differs from the one before it.
  BlockMask changes;
  std::uint64_t before = std::uint64_t(state.previousDecision != 0) << 63;
  for (std::size_t word = 0; word < changes.size(); ++word) {
    changes[word] = decisions[word] ^ ShiftLater(decisions[word], before, 1);
    before = decisions[word];
  }
  ClearFrom(changes, count);
  state.previousDecision = static_cast<std::int32_t>(BitOf(decisions, count - 1));

  // Sample k has counter `counter`, so sample k + d has counter + d until
  // the period ends.
  std::int32_t counter = state.sampleCounter;
  int taken = 0;
  std::size_t k = 0;
  const auto changeAtCounters = [&](std::int32_t from, std::int32_t to) {
    // Changes at counters from..to of the current period, within the block.
    const std::size_t first = k + static_cast<std::size_t>(from - counter);
    const std::size_t end = k + static_cast<std::size_t>(to - counter) + 1;
    return AnyInRange(changes, first, end < count ? end : count);
  };
  while (k < count) {
    if (counter == 0 && state.armed && k + kLongEnd < count) {
      // A whole period from its sampling instant on lies in the block: its
      // bit and its length (39, 40 or 41 samples) follow from its changes
      // at once. The flags are clear at counter 0.
      const std::uint64_t period = BitsFrom(changes, k);  // bit c: a change at counter c
      const bool early = (period & RangeBits(0, kEarlyZoneEnd)) != 0;
      const bool late = (period & RangeBits(kLateZoneStart, kShortEnd)) != 0;
      const bool lateAtNominalEnd = ((period >> kNominalEnd) & 1) != 0;
      PushBit(ring, BitOf(decisions, k) == 0);
      ++taken;
      k += early && !late                         ? kShortEnd + 1
           : !early && !late && !lateAtNominalEnd ? kNominalEnd + 1
                                                  : kLongEnd + 1;
      continue;
    }
    if (counter <= kHalfPeriod) {
      // The first sample after a period's end takes its bit; changes up to
      // counter 18 make the period early.
      if (state.armed) {
        PushBit(ring, BitOf(decisions, k) == 0);
        ++taken;
        state.armed = 0;
      }
      if (counter <= kEarlyZoneEnd && changeAtCounters(counter, kEarlyZoneEnd)) state.early = 1;
      const std::size_t step = static_cast<std::size_t>(kHalfPeriod + 1 - counter);
      if (step > count - k) {
        counter += static_cast<std::int32_t>(count - k);
        break;
      }
      k += step;
      counter = kHalfPeriod + 1;
      continue;
    }
    state.armed = 1;
    // Where the period ends, given the changes from here on.
    std::int32_t end = kLongEnd;
    if (counter <= kShortEnd) {
      const bool late =
          state.late ||
          changeAtCounters(counter < kLateZoneStart ? kLateZoneStart : counter, kShortEnd);
      if (state.early && !late) {
        end = kShortEnd;
      } else if (!state.early && !late && !changeAtCounters(kNominalEnd, kNominalEnd)) {
        end = kNominalEnd;
      }
    } else if (counter == kNominalEnd && !state.early && !state.late &&
               !changeAtCounters(kNominalEnd, kNominalEnd)) {
      end = kNominalEnd;
    }
    const std::size_t endSample = k + static_cast<std::size_t>(end - counter);
    if (endSample >= count) {
      // The period goes on into the next block.
      if (changeAtCounters(counter < kLateZoneStart ? kLateZoneStart : counter, kLongEnd))
        state.late = 1;
      counter += static_cast<std::int32_t>(count - k);
      break;
    }
    k = endSample + 1;
    counter = 0;
    state.early = 0;
    state.late = 0;
  }
  state.sampleCounter = counter;
  return taken;
}
