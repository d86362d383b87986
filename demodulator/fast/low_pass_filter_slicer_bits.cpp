#include "demodulator/fast/low_pass_filter_slicer_bits.h"

#include <cmath>

#include "demodulator/fast/fixed_point_levels.h"
#include "demodulator/fast/kernels.h"

std::int16_t ScaledTaps(std::size_t byte, long firstTap) {
  double sum = 0.0;
  for (long t = 0; t < 8; ++t) {
    const long tap = firstTap - t;
    if (((byte >> t) & 1) == 0 || tap < 0 || tap >= static_cast<long>(kFilterTaps)) continue;
    sum += kFilterCoefficients[tap] * (kFilterScale * (1 << kFractionBits));
  }
  return static_cast<std::int16_t>(std::lround(sum));
}

std::uint32_t SignBitsPortable(Int16Lanes lanes) {
  std::uint32_t bits = 0;
  for (int r = 0; r < 8; ++r) bits |= static_cast<std::uint32_t>(lanes[r] < 0) << r;
  return bits;
}

namespace {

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

void DecideInGroups(LevelGroupsFunction* groups, LowPassFilterState& state, const BlockMask& input,
                    std::size_t count, BlockMask& decisions) {
  if (state.otherValuesLeft != 0) {
    DecisionsFromOrdinarySum(state, input, count, decisions);
    return;
  }
  const InputStream stream(state, input);
  decisions = {};
  groups(stream, count, decisions);
  ClearFrom(decisions, count);
  stream.Keep(state, count);
}

// Eight outputs at a time, in the lanes every processor has.
void LowPassFilterSlicerBitsPortable(LowPassFilterState& state, const BlockMask& input,
                                     std::size_t count, BlockMask& decisions) {
  DecideInGroups(EightLaneDecisions, state, input, count, decisions);
}

void LowPassFilterSlicerBits(LowPassFilterState& state, const BlockMask& input, std::size_t count,
                             BlockMask& decisions) {
  static LowPassFilterSlicerFunction* const fastest = FastestKernel(kLowPassFilterSlicerKernels);
  fastest(state, input, count, decisions);
}
