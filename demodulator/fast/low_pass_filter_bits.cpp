#include "demodulator/fast/low_pass_filter_bits.h"

#include <cmath>
#include <cstring>

#include "demodulator/fast/lane_masks.h"

#if defined(__x86_64__)
#include <immintrin.h>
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

namespace {

constexpr int kFractionBits = 4;
constexpr std::int16_t kLimit = kSlicingLevel << kFractionBits;
constexpr std::int16_t kMargin = 8;

// An output reaches back 101 inputs before its own: 13 bytes before the
// byte that holds it, of which the last adds too little to count (above).
// The state keeps 128.
constexpr std::size_t kHistoryWords = 2;
constexpr std::size_t kHistoryBytes = 8 * kHistoryWords;
constexpr std::size_t kLags = 13;

// entry[byte][lag][r]: what the eight inputs of one byte add to output r of
// the group of eight outputs `lag` bytes later, in sixteenths of a level.
// Every partial sum of a group stays within -1400 and 17700, well inside 16
// bits. A byte's entries lie together, 16 lags to a row, so that the lag is
// a fixed offset from the byte's row.
constexpr std::size_t kLagRow = 16;
struct LagTable {
  Int16Lanes entry[256][kLagRow];
};

// What the eight inputs of `byte` add to an output for which input 0 of the
// byte lies under tap `firstTap`, in sixteenths of a level, rounded once.
std::int16_t ScaledTaps(std::size_t byte, long firstTap) {
  double sum = 0.0;
  for (long t = 0; t < 8; ++t) {
    const long tap = firstTap - t;
    if (((byte >> t) & 1) == 0 || tap < 0 || tap >= static_cast<long>(kFilterTaps)) continue;
    sum += kFilterCoefficients[tap] * (kFilterScale * (1 << kFractionBits));
  }
  return static_cast<std::int16_t>(std::lround(sum));
}

LagTable BuildLagTable() {
  LagTable table{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    for (std::size_t lag = 0; lag < kLags; ++lag) {
      for (std::size_t r = 0; r < 8; ++r) {
        table.entry[byte][lag][r] = ScaledTaps(byte, static_cast<long>(8 * lag + r));
      }
    }
  }
  return table;
}

const LagTable& Lags() {
  static const LagTable table = BuildLagTable();
  return table;
}

bool AnyLane(Int16Lanes lanes) {
  std::uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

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

// While values other than 0 and 1 are among the inputs the outputs read,
// the decisions come from the filter's ordinary sum.
void DecisionsFromOrdinarySum(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                              BlockMask& decisions) {
  std::int32_t values[kBlockSamples] = {};
  for (std::size_t k = 0; k < count; ++k) values[k] = static_cast<std::int32_t>(BitOf(input, k));
  LowPassFilter(state, values, values, count);
  decisions = {};
  for (std::size_t k = 0; k < count; ++k) {
    decisions[k / 64] |= std::uint64_t{values[k] < kSlicingLevel} << (k % 64);
  }
}

#if defined(__x86_64__)
#define FILTER_HAS_SIXTEEN_LANES 1

// Sixteen outputs at a time in the AVX2 lanes of processors that have them:
// the same fixed-point levels from a table of sixteen outputs per byte, 14
// lookups per sixteen outputs instead of 26. Each output still takes at most
// 13 rounded entries (the others hold no tap and are exactly zero) and
// leaves out only the taps 97 to 101, so the same margin holds.
//
// The sixteen outputs of one lag are the entries of sixteen first taps in a
// row, and those of the next lag the same row moved on by eight, so each
// byte keeps one row of first taps -8 to 111 and a lag is an offset into
// it: half the table that a row per lag would take, built in half the time
// at start-up, and taking half as much of the cache.
constexpr std::size_t kWideLags = 14;
constexpr std::size_t kWideRow = 128;  // 120 first taps, padded to whole cache lines
struct WideLagTable {
  alignas(64) std::int16_t entry[256][kWideRow];
};

WideLagTable BuildWideLagTable() {
  WideLagTable table{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    for (std::size_t i = 0; i < 8 * kWideLags + 8; ++i) {
      table.entry[byte][i] = ScaledTaps(byte, static_cast<long>(i) - 8);
    }
  }
  return table;
}

const WideLagTable& WideLags() {
  static const WideLagTable table = BuildWideLagTable();
  return table;
}

// The sign bits of sixteen 16-bit lanes, lane 0 lowest. Packed to bytes
// within each 128-bit half, bytes 0-7 hold lanes 0-7 and bytes 16-23 lanes
// 8-15.
__attribute__((target("avx2"))) std::uint64_t SixteenSignBits(__m256i lanes) {
  const auto signs =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(lanes, lanes)));
  return (signs & 0xFF) | (signs >> 8 & 0xFF00);
}

__attribute__((target("avx2"))) void SixteenLaneDecisions(const InputStream& stream,
                                                          std::size_t count, BlockMask& decisions) {
  const WideLagTable& lags = WideLags();
  const __m256i limit = _mm256_set1_epi16(kLimit);
  const __m256i belowMargin = _mm256_set1_epi16(-kMargin);
  const __m256i margin = _mm256_set1_epi16(kMargin);
  for (std::size_t group = 0; 16 * group < count; ++group) {
    __m256i level = _mm256_setzero_si256();
    const std::size_t second = kHistoryBytes + 2 * group + 1;
    for (std::size_t lag = 0; lag < kWideLags; ++lag) {
      // The byte lies `lag` bytes before the second byte of the group.
      level = _mm256_add_epi16(level, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                          lags.entry[stream.Byte(second - lag)] + 8 * lag)));
    }
    const __m256i distance = _mm256_sub_epi16(level, limit);
    const __m256i near = _mm256_and_si256(_mm256_cmpgt_epi16(distance, belowMargin),
                                          _mm256_cmpgt_epi16(margin, distance));
    std::uint64_t below = SixteenSignBits(distance);
    if (!_mm256_testz_si256(near, near)) {
      below = stream.DecidedByOrderedSums(below, SixteenSignBits(near), 16 * group);
    }
    decisions[group / 4] |= below << (16 * (group % 4));
  }
}

#endif

void EightLaneDecisions(const InputStream& stream, std::size_t count, BlockMask& decisions) {
  const LagTable& lags = Lags();
  for (std::size_t group = 0; 8 * group < count; ++group) {
    const Int16Lanes distance = stream.Levels(lags, group) - kLimit;
    const Int16Lanes near = (distance > -kMargin) & (distance < kMargin);
    std::uint64_t below = SignBits(distance);
    if (AnyLane(near)) below = stream.DecidedByOrderedSums(below, SignBits(near), 8 * group);
    decisions[group / 8] |= below << (8 * (group % 8));
  }
}

}  // namespace

bool ProcessorHasSixteenLanes() {
#if defined(FILTER_HAS_SIXTEEN_LANES)
  return ProcessorHasAvx2();
#else
  return false;
#endif
}

void LowPassFilterDecisions(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                            BlockMask& decisions) {
  LowPassFilterDecisionsIn(ProcessorHasSixteenLanes() ? FilterLanes::kSixteen : FilterLanes::kEight,
                           state, input, count, decisions);
}

void LowPassFilterDecisionsIn(FilterLanes lanes, LowPassFilterState& state, const BlockMask& input,
                              std::size_t count, BlockMask& decisions) {
  if (state.otherValuesLeft != 0) {
    DecisionsFromOrdinarySum(state, input, count, decisions);
    return;
  }
  const InputStream stream(state, input);
  decisions = {};
#if defined(FILTER_HAS_SIXTEEN_LANES)
  if (lanes == FilterLanes::kSixteen) {
    SixteenLaneDecisions(stream, count, decisions);
  } else {
    EightLaneDecisions(stream, count, decisions);
  }
#else
  (void)lanes;
  EightLaneDecisions(stream, count, decisions);
#endif
  ClearFrom(decisions, count);
  stream.Keep(state, count);
}
