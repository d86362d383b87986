#include <immintrin.h>

#include "demodulator/fast/fixed_point_levels.h"
#include "demodulator/fast/kernels.h"

namespace {

// Sixteen outputs at a time in AVX2 lanes: the same fixed-point levels from
// a table of sixteen outputs per byte, 14 lookups per sixteen outputs
// instead of 26. Each output still takes at most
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

}  // namespace

void LowPassFilterSlicerBitsAvx2(LowPassFilterState& state, const BlockMask& input,
                                 std::size_t count, BlockMask& decisions) {
  DecideInGroups(SixteenLaneDecisions, state, input, count, decisions);
}
