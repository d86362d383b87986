#pragma once

#include <cstddef>
#include <cstdint>

#include "demodulator/fast/block_mask.h"

// positive: value above 0; negative: value below 0; for up to one block of
// values. Runs the fastest kernel that the processor has (kernels.h).
void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative);
