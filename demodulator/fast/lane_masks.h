#pragma once

#include <cstddef>
#include <cstdint>

#include "demodulator/fast/block_mask.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Comparisons of a block of values, gathered into bit masks. On x86-64 the
// comparisons run sixteen at a time in SSE2 lanes, which every such
// processor has, or thirty-two at a time in AVX2 lanes where the processor
// has them; elsewhere value by value. All forms give the same masks.

// Eight 16-bit values side by side, in the vector lanes that every x86-64
// has; other processors get the same arithmetic lane by lane.
using Int16Lanes = std::int16_t __attribute__((vector_size(16)));

// The value-by-value forms, which the lanes must agree with.
std::uint32_t SignBitsPortable(Int16Lanes lanes);
void SignMasksPortable(const std::int32_t* values, std::size_t count, BlockMask& positive,
                       BlockMask& negative);

// The sign bits of the eight lanes, lane 0 lowest. Inline: the filter asks
// for them once per eight outputs.
inline std::uint32_t SignBits(Int16Lanes lanes) {
#if defined(__SSE2__)
  // Packed to bytes with saturation, each lane keeps its sign.
  const __m128i words = __m128i(lanes);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(words, words))) & 0xFF;
#else
  return SignBitsPortable(lanes);
#endif
}

// positive: value above 0; negative: value below 0. Takes the widest lanes
// that the processor has.
void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative);

#if defined(__SSE2__)
// The forms it chooses between, which give the same masks: sixteen values
// at a time in the SSE2 lanes of every x86-64, or thirty-two in AVX2 lanes,
// which only some have (the filter's widest lanes need them too).
bool ProcessorHasAvx2();
void SignMasksInSixteens(const std::int32_t* values, std::size_t count, BlockMask& positive,
                         BlockMask& negative);
void SignMasksInThirtyTwos(const std::int32_t* values, std::size_t count, BlockMask& positive,
                           BlockMask& negative);
#endif
