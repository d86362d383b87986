#pragma once

#include <cstddef>
#include <cstdint>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/low_pass_filter.h"

// The low-pass filter and the slicer over a block of 0/1 inputs given as
// bits: the slicer's decisions (1 below the slicing level) over the same
// levels as the tap-by-tap double sum, bit for bit, without forming the
// levels where they lie plainly on one side. Keeps its inputs in the
// state's bits and leaves the ring behind until LowPassFilter needs it.
// Takes the widest lanes that the processor has.
void LowPassFilterDecisions(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                            BlockMask& decisions);

// The lanes it chooses between, which give the same decisions: eight outputs
// at a time in the lanes every processor has, or sixteen in AVX2 lanes,
// which only some x86-64 processors have.
enum class FilterLanes { kEight, kSixteen };
bool ProcessorHasSixteenLanes();
void LowPassFilterDecisionsIn(FilterLanes lanes, LowPassFilterState& state, const BlockMask& input,
                              std::size_t count, BlockMask& decisions);
