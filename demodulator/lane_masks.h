#pragma once

#include <cstddef>
#include <cstdint>

#include "block_mask.h"

// Comparisons of a block of values, gathered into bit masks. On x86-64 the
// comparisons run sixteen at a time in SSE2 lanes, which every such
// processor has; elsewhere value by value. Both forms give the same masks.

// positive: value above 0; negative: value below 0.
void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative);

// below: value less than `limit`.
void BelowMask(const std::int32_t* values, std::size_t count, std::int32_t limit,
               BlockMask& below);

// The value-by-value forms, which the lanes must agree with.
void SignMasksPortable(const std::int32_t* values, std::size_t count, BlockMask& positive,
                       BlockMask& negative);
void BelowMaskPortable(const std::int32_t* values, std::size_t count, std::int32_t limit,
                       BlockMask& below);
