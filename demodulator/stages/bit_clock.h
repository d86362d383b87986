#pragma once

#include <cstddef>
#include <cstdint>

// The last 128 bits taken. The write index is lowered before each store and
// only its low seven bits select an entry, so the newest bit sits at the
// write index and older bits at higher entries; it counts down for the
// whole run and wraps modulo 2^32 without harm.
struct BitRing {
  std::int32_t bits[128];
  std::uint32_t writeIndex;
};

constexpr std::uint32_t kBitRingMask = 127;

inline void PushBit(BitRing& ring, std::int32_t bit) {
  --ring.writeIndex;
  ring.bits[ring.writeIndex & kBitRingMask] = bit;
}

// The bit taken `age` bits before the newest one (age 0 to 127).
inline std::int32_t BitAt(const BitRing& ring, std::uint32_t age) {
  return ring.bits[(ring.writeIndex + age) & kBitRingMask];
}

// Counter values of a bit period (0 is the sampling instant): changes up to
// kEarlyZoneEnd shorten the period, changes from kLateZoneStart on lengthen
// it; after kHalfPeriod the next sampling instant is armed; the period ends
// at kShortEnd, kNominalEnd or kLongEnd.
constexpr std::int32_t kEarlyZoneEnd = 18;
constexpr std::int32_t kLateZoneStart = 22;
constexpr std::int32_t kHalfPeriod = 20;
constexpr std::int32_t kShortEnd = 38;
constexpr std::int32_t kNominalEnd = 39;
constexpr std::int32_t kLongEnd = 40;

struct BitClockState {
  std::int32_t sampleCounter;     // 0 to 40; 0 is the sampling instant
  std::int32_t early;             // a change at counter 0 to 18
  std::int32_t late;              // a change at counter 22 or more
  std::int32_t armed;             // counter passed 20 since the last bit
  std::int32_t previousDecision;  // the last decision of the previous call
};

// Follows the changes of the slicer's decisions with a nominal period of 40
// samples, ending a period one sample early or late to stay in step, and
// appends one bit per period to the ring: 1 where the decision at the
// sampling instant is 0. Returns how many bits it appended (6 or 7 for a
// block of 256 decisions).
int BitClock(BitClockState& state, const std::int32_t* decisions, std::size_t count, BitRing& ring);
