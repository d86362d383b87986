#pragma once

#include <cstddef>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/low_pass_filter_state.h"

// The low-pass filter and the slicer over a block of 0/1 inputs given as
// bits: the slicer's decisions (1 below the slicing level) over the same
// levels as the tap-by-tap double sum, bit for bit, without forming the
// levels where they lie plainly on one side. Keeps its inputs in the
// state's bits and leaves the ring behind until LowPassFilter needs it.
// Runs the fastest kernel that the processor has (kernels.h).
void LowPassFilterSlicerBits(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                             BlockMask& decisions);
