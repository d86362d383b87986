#pragma once

#include <cstddef>
#include <cstdint>

#include "block_mask.h"
#include "low_pass_filter.h"

// The low-pass filter over a block of 0/1 inputs given as bits: the same
// levels, bit for bit, as the tap-by-tap double sum, and the same state.
// The filter's history must hold only 0 and 1, as it does when it has only
// ever been given 0 and 1.
void LowPassFilterBits(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                       std::int32_t* levels);

// Whether the newest inputs that the filter still reads are all 0 or 1.
bool HistoryIsBinary(const LowPassFilterState& state);

// Slicer decisions as bits: 1 where the level is below the slicing level.
void SlicerMask(const std::int32_t* levels, std::size_t count, BlockMask& decisions);
