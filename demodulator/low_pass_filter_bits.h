#pragma once

#include <cstddef>
#include <cstdint>

#include "block_mask.h"
#include "low_pass_filter.h"

// The low-pass filter over a block of 0/1 inputs given as bits: the same
// levels, bit for bit, as the tap-by-tap double sum. The inputs that the
// outputs reach back to must be 0 and 1 as well (otherValuesLeft 0), as they
// are when the filter has only ever been given 0 and 1. Keeps its inputs in
// the state's bits and leaves the ring behind.
void LowPassFilterBits(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                       std::int32_t* levels);

// The slicer's decisions over the same levels, as bits (1 below the slicing
// level), without forming the levels where they are plainly on one side.
void LowPassFilterDecisions(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                            BlockMask& decisions);

// Gives the ring the inputs that only the bits hold, for the reference.
void BringRingUpToDate(LowPassFilterState& state);

// Takes the bits and otherValuesLeft from the ring after the reference ran.
void TakeBitsFromRing(LowPassFilterState& state);
