#pragma once

#include <cstddef>
#include <cstdint>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/zero_crossing_detector.h"

// Marks as ZeroCrossingDetector writes them, for up to one block of samples.
void ZeroCrossingDetectorBits(ZeroCrossingState& state, const std::int32_t* samples,
                              std::size_t count, BlockMask& marks);
