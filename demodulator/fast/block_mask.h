#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "demodulator/stages/block.h"

// The stages' forms over bits (*_bits.h) take a block at a time, one bit per
// sample, and give the same values and leave the same state as their
// sample-by-sample forms, so that the two can take turns from block to
// block.

// One 0/1 value per sample of a block, bit k % 64 of word k / 64 standing
// for sample k. Bits at and beyond the block's sample count are 0.
using BlockMask = std::array<std::uint64_t, kBlockSamples / 64>;

// Bits shifted towards later samples by `shift` (1 to 63), the word before
// supplying the bits that move in.
inline std::uint64_t ShiftLater(std::uint64_t word, std::uint64_t wordBefore, unsigned shift) {
  return word << shift | wordBefore >> (64 - shift);
}

inline std::uint32_t BitOf(const BlockMask& mask, std::size_t k) {
  return static_cast<std::uint32_t>(mask[k / 64] >> (k % 64)) & 1;
}

// The 64 bits from `first` on, bit `first` lowest; 0 past the block.
inline std::uint64_t BitsFrom(const BlockMask& mask, std::size_t first) {
  const std::size_t word = first / 64;
  const unsigned low = static_cast<unsigned>(first % 64);
  if (word >= mask.size()) return 0;
  std::uint64_t bits = mask[word] >> low;
  if (low != 0 && word + 1 < mask.size()) bits |= mask[word + 1] << (64 - low);
  return bits;
}

// Whether any bit from `first` up to but not including `end` is set
// (64 bits at most).
inline bool AnyInRange(const BlockMask& mask, std::size_t first, std::size_t end) {
  if (end <= first) return false;
  const std::size_t width = end - first;
  const std::uint64_t bits = BitsFrom(mask, first);
  return (width >= 64 ? bits : bits & ((std::uint64_t{1} << width) - 1)) != 0;
}

// Clears the bits from `count` on.
inline void ClearFrom(BlockMask& mask, std::size_t count) {
  for (std::size_t word = 0; word < mask.size(); ++word) {
    const std::size_t first = word * 64;
    if (count <= first) {
      mask[word] = 0;
    } else if (count < first + 64) {
      mask[word] &= (std::uint64_t{1} << (count - first)) - 1;
    }
  }
}
