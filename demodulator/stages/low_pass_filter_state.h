#pragma once

#include <cstddef>
#include <cstdint>

// The low-pass filter's state, which its two forms share: the tap-by-tap sum
// (low_pass_filter.h) reads the ring, the path for 0/1 input
// (fast/low_pass_filter_slicer_bits.h) the bits; each brings the other's up to date.

constexpr std::size_t kFilterTaps = 102;
constexpr std::uint32_t kFilterRingSize = 128;

// history[(writeIndex + j) & 127] is the input j samples before the newest,
// for every j from ringBehind on.
struct LowPassFilterState {
  double history[kFilterRingSize];
  std::uint32_t writeIndex;
  // LowPassFilterSlicerBits keeps the newest 128 inputs as bits instead, in
  // time order (bit 0 of recentBits[0] the oldest, bit 63 of recentBits[1]
  // the newest), and leaves the newest `ringBehind` of them out of the ring
  // until LowPassFilter needs them.
  std::uint64_t recentBits[2];
  std::uint32_t ringBehind;
  // Inputs still to come until no value other than 0 and 1 is among the
  // newest 101, which an output reads.
  std::uint32_t otherValuesLeft;
};

// Gives the ring the inputs that only the bits hold.
void BringRingUpToDate(LowPassFilterState& state);

// Takes the bits and otherValuesLeft from the ring.
void TakeBitsFromRing(LowPassFilterState& state);
