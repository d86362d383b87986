#include "low_pass_filter_bits.h"

#include <cmath>

// Why the fast sum is exact.
//
// With inputs of 0 and 1 each product h[j] * x is h[j] or a zero, exactly,
// and adding a zero leaves a non-zero sum as it is (and +0.0 stays +0.0), so
// the double sum is the ordered sum of the taps whose input is 1. That sum
// has at most 101 roundings, each at most 2^-53 of a partial sum, and no
// partial sum exceeds the sum of the taps' magnitudes (below 1.2): the
// rounded sum lies within 1.4e-14 of the exact one, 1.5e-11 after the exact
// scaling by 1024.
//
// The fast path forms the exact sum in fixed point instead, from tables that
// hold the scaled taps of eight inputs at a time, each entry rounded once to
// 2^-20 of a level: 14 entries make at most 7 units of 2^-20 (plus a far
// smaller error in forming the entries). Where the fixed-point level lies
// more than kMargin units from every integer but 0, both it and the double
// sum truncate to the same integer. Elsewhere the double sum is formed the
// ordinary way.

namespace {

constexpr int kFractionBits = 20;
constexpr std::int32_t kOne = std::int32_t{1} << kFractionBits;
constexpr std::int32_t kMargin = 16;

// Inputs before the block that an output may reach, rounded up to whole
// bytes: 101 are needed.
constexpr std::size_t kHistoryBytes = 13;
constexpr std::size_t kLags = kHistoryBytes + 1;

// kLagTable[lag][byte][r]: what the eight inputs of one byte add to output r
// of the group of eight outputs `lag` bytes later, in units of 2^-20 level.
struct LagTable {
  std::int32_t entry[kLags][256][8];
};

LagTable BuildLagTable() {
  LagTable table{};
  for (std::size_t lag = 0; lag < kLags; ++lag) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      for (std::size_t r = 0; r < 8; ++r) {
        double sum = 0.0;
        for (std::size_t t = 0; t < 8; ++t) {
          if (((byte >> t) & 1) == 0) continue;
          // Input t of the byte lies this many samples before output r.
          const long tap = static_cast<long>(8 * lag + r) - static_cast<long>(t);
          if (tap < 0 || tap >= static_cast<long>(kFilterTaps)) continue;
          sum += std::ldexp(kFilterCoefficients[tap] * kFilterScale, kFractionBits);
        }
        table.entry[lag][byte][r] = static_cast<std::int32_t>(std::lround(sum));
      }
    }
  }
  return table;
}

const LagTable& Lags() {
  static const LagTable table = BuildLagTable();
  return table;
}

std::int32_t TruncateToLevel(double scaled) { return static_cast<std::int32_t>(scaled); }

// The level of the output whose newest input is bit `newest` of the stream,
// summed tap by tap in the filter's own order over the inputs that are 1.
std::int32_t OrderedLevel(const std::uint8_t* stream, std::size_t newest) {
  double sum = 0.0;
  for (std::size_t j = 0; j < kFilterTaps; ++j) {
    const std::size_t bit = newest - j;
    if ((stream[bit / 8] >> (bit % 8)) & 1) sum += kFilterCoefficients[j];
  }
  return TruncateToLevel(sum * kFilterScale);
}

// The truncated level if `fixed` is safely away from every boundary, or
// kUnsure.
constexpr std::int32_t kUnsure = INT32_MIN;
std::int32_t SafeLevel(std::int32_t fixed) {
  const std::int32_t magnitude = fixed < 0 ? -fixed : fixed;
  const std::int32_t whole = magnitude >> kFractionBits;
  const std::int32_t fraction = magnitude & (kOne - 1);
  if ((fraction < kMargin && whole != 0) || fraction > kOne - kMargin) return kUnsure;
  return fixed < 0 ? -whole : whole;
}

}  // namespace

bool HistoryIsBinary(const LowPassFilterState& state) {
  for (std::uint32_t j = 0; j + 1 < kFilterTaps; ++j) {
    const double value = state.history[(state.writeIndex + j) & (kFilterRingSize - 1)];
    if (value != 0.0 && value != 1.0) return false;
  }
  return true;
}

void LowPassFilterBits(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                       std::int32_t* levels) {
  // The input stream as bytes, oldest first: 104 inputs from the history,
  // then the block.
  std::uint8_t stream[kHistoryBytes + kBlockSamples / 8] = {};
  for (std::size_t age = 1; age <= 8 * kHistoryBytes; ++age) {
    const std::size_t bit = 8 * kHistoryBytes - age;
    const double value = state.history[(state.writeIndex + age - 1) & (kFilterRingSize - 1)];
    stream[bit / 8] |= static_cast<std::uint8_t>((value != 0.0) << (bit % 8));
  }
  for (std::size_t byte = 0; byte < kBlockSamples / 8; ++byte) {
    stream[kHistoryBytes + byte] = static_cast<std::uint8_t>(input[byte / 8] >> (8 * (byte % 8)));
  }

  const LagTable& lags = Lags();
  for (std::size_t group = 0; 8 * group < count; ++group) {
    std::int32_t fixed[8] = {};
    for (std::size_t lag = 0; lag < kLags; ++lag) {
      const std::int32_t* entry = lags.entry[lag][stream[kHistoryBytes + group - lag]];
      for (std::size_t r = 0; r < 8; ++r) fixed[r] += entry[r];
    }
    for (std::size_t r = 0; r < 8 && 8 * group + r < count; ++r) {
      const std::int32_t level = SafeLevel(fixed[r]);
      levels[8 * group + r] =
          level != kUnsure ? level : OrderedLevel(stream, 8 * (kHistoryBytes + group) + r);
    }
  }

  // The ring ends as if every input had been stored in turn.
  const std::size_t kept = count < kFilterRingSize ? count : kFilterRingSize;
  for (std::size_t k = count - kept; k < count; ++k) {
    state.history[(state.writeIndex - 1 - k) & (kFilterRingSize - 1)] = BitOf(input, k);
  }
  state.writeIndex -= static_cast<std::uint32_t>(count);
}

void SlicerMask(const std::int32_t* levels, std::size_t count, BlockMask& decisions) {
  decisions = {};
  for (std::size_t k = 0; k < count; ++k) {
    decisions[k / 64] |= std::uint64_t{levels[k] < kSlicingLevel} << (k % 64);
  }
}
