#pragma once

// Inside the low-pass filter's form over bits, for its kernels: the
// fixed-point levels from which they decide, and why their decisions are
// those of the tap-by-tap double sum.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/low_pass_filter.h"
#include "demodulator/stages/slicer.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

// Why the fast decisions are exact.
//
// With inputs of 0 and 1 each product h[j] * x is h[j] or a zero, exactly,
// and adding a zero leaves a non-zero sum as it is (and +0.0 stays +0.0), so
// the double sum is the ordered sum of the taps whose input is 1. That sum
// has at most 101 roundings, each at most 2^-53 of a partial sum, and no
// partial sum exceeds the sum of the taps' magnitudes (below 1.2): the
// rounded sum lies within 1.4e-14 of the exact one, 1.5e-11 after the exact
// scaling by 1024. The slicer's decision, trunc(level) < 300, is level < 300.
//
// The fast path forms the exact level in fixed point instead, from tables
// that hold the scaled taps of eight inputs at a time, each entry rounded
// once to 1/16 of a level: 13 entries are off by at most 13/32. The byte
// 13 bytes back reaches only the taps 97 to 101, which add less than 0.05/16
// to any output; it is left out, as an entry rounded to zero would be, so
// the level is off by less than 7/16 in all (and the entries' own forming
// adds far less). Where the fixed-point level lies at
// least kMargin sixteenths from 300, the double sum lies on the same side of
// 300. Elsewhere it is formed the ordinary way.

constexpr int kFractionBits = 4;
constexpr std::int16_t kLimit = kSlicingLevel << kFractionBits;
constexpr std::int16_t kMargin = 8;

// An output reaches back 101 inputs before its own: 13 bytes before the
// byte that holds it, of which the last adds too little to count (above).
// The state keeps 128.
constexpr std::size_t kHistoryWords = 2;
constexpr std::size_t kHistoryBytes = 8 * kHistoryWords;
constexpr std::size_t kLags = 13;

// Eight 16-bit values side by side, in the vector lanes that every x86-64
// has; other processors get the same arithmetic lane by lane.
using Int16Lanes = std::int16_t __attribute__((vector_size(16)));

// entry[byte][lag][r]: what the eight inputs of one byte add to output r of
// the group of eight outputs `lag` bytes later, in sixteenths of a level.
// Every partial sum of a group stays within -1400 and 17700, well inside 16
// bits. A byte's entries lie together, 16 lags to a row, so that the lag is
// a fixed offset from the byte's row.
constexpr std::size_t kLagRow = 16;
struct LagTable {
  Int16Lanes entry[256][kLagRow];
};

// The sign bits of the eight lanes, lane 0 lowest, value by value.
std::uint32_t SignBitsPortable(Int16Lanes lanes);

// The same, from SSE2 on x86-64. Inline: the portable kernel asks for them
// once per eight outputs.
inline std::uint32_t SignBits(Int16Lanes lanes) {
#if defined(__x86_64__)
  // Packed to bytes with saturation, each lane keeps its sign.
  const __m128i words = __m128i(lanes);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(words, words))) & 0xFF;
#else
  return SignBitsPortable(lanes);
#endif
}

// What the eight inputs of `byte` add to an output for which input 0 of the
// byte lies under tap `firstTap`, in sixteenths of a level, rounded once.
std::int16_t ScaledTaps(std::size_t byte, long firstTap);

// The stream of inputs that the outputs of one call read, in time order:
// the 128 inputs before the block, then the block.
class InputStream {
 public:
  InputStream(const LowPassFilterState& state, const BlockMask& input)
      : words_{
            state.recentBits[0], state.recentBits[1], input[0], input[1], input[2], input[3], 0} {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(bytes_, words_, sizeof bytes_);  // the bytes of a word, lowest first
#else
    for (std::size_t byte = 0; byte < sizeof bytes_; ++byte) {
      bytes_[byte] = static_cast<std::uint8_t>(words_[byte / 8] >> (8 * (byte % 8)));
    }
#endif
  }

  // The fixed-point levels of outputs 8 * group to 8 * group + 7.
  Int16Lanes Levels(const LagTable& lags, std::size_t group) const {
    Int16Lanes sum = {};
    for (std::size_t lag = 0; lag < kLags; ++lag) {
      sum += lags.entry[bytes_[kHistoryBytes + group - lag]][lag];
    }
    return sum;
  }

  // Byte i of the stream: inputs 8 * i to 8 * i + 7, the first lowest.
  std::uint8_t Byte(std::size_t i) const { return bytes_[i]; }

  // The level of output k, summed tap by tap in the filter's own order over
  // the inputs that are 1.
  std::int32_t OrderedLevel(std::size_t k) const {
    const std::size_t newest = 8 * kHistoryBytes + k;
    double sum = 0.0;
    for (std::size_t j = 0; j < kFilterTaps; ++j) {
      const std::size_t bit = newest - j;
      if ((bytes_[bit / 8] >> (bit % 8)) & 1) sum += kFilterCoefficients[j];
    }
    return static_cast<std::int32_t>(sum * kFilterScale);
  }

  // `below` (bit r: output first + r below the slicing level) with the
  // outputs of `undecided` decided by their ordered sums instead.
  std::uint64_t DecidedByOrderedSums(std::uint64_t below, std::uint64_t undecided,
                                     std::size_t first) const {
    for (std::size_t r = 0; undecided >> r != 0; ++r) {
      if (((undecided >> r) & 1) == 0) continue;
      const std::uint64_t bit = std::uint64_t{1} << r;
      below = OrderedLevel(first + r) < kSlicingLevel ? below | bit : below & ~bit;
    }
    return below;
  }

  // Leaves the newest 128 inputs, stream bits count to count + 127, in the
  // state; the ring falls behind by `count`.
  void Keep(LowPassFilterState& state, std::size_t count) const {
    const std::size_t word = count / 64;
    const unsigned shift = static_cast<unsigned>(count % 64);
    for (std::size_t i = 0; i < kHistoryWords; ++i) {
      state.recentBits[i] = shift == 0
                                ? words_[word + i]
                                : ShiftLater(words_[word + i + 1], words_[word + i], 64 - shift);
    }
    state.writeIndex -= static_cast<std::uint32_t>(count);
    state.ringBehind = state.ringBehind + count < kFilterRingSize
                           ? state.ringBehind + static_cast<std::uint32_t>(count)
                           : kFilterRingSize;
  }

 private:
  std::uint64_t words_[kHistoryWords + kBlockSamples / 64 + 1];  // a word of zeros to shift in
  std::uint8_t bytes_[8 * (kHistoryWords + kBlockSamples / 64)];
};

// The decisions of one call: a kernel's groups of outputs over the stream
// of the call's inputs (into decisions that start empty), or the ordinary
// sum while other values than 0 and 1 are among the inputs.
using LevelGroupsFunction = void(const InputStream& stream, std::size_t count,
                                 BlockMask& decisions);
void DecideInGroups(LevelGroupsFunction* groups, LowPassFilterState& state, const BlockMask& input,
                    std::size_t count, BlockMask& decisions);
