#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/view_range.h"

// The filter level around every bit's sampling instant of a stretch, laid
// over one another: how far the levels keep from the slicing level where
// the bit clock takes its bits. An open eye decodes, a closed one loses bits.
constexpr int kEyeReach = static_cast<int>(kSamplesPerBit);  // samples either side of the instant
constexpr int kEyeColumns = 2 * kEyeReach + 1;
constexpr int kEyeRows = 64;
// The levels that 0/1 gate output can give.
constexpr std::int32_t kEyeLowestLevel = -80;
constexpr std::int32_t kEyeHighestLevel = 1102;
constexpr std::int32_t kSteadyOneLevel = 766;  // a steady 1200 Hz tone gives 763 to 770

struct EyeDiagram {
  std::int64_t bits = 0;
  // How many bits passed through each cell; column 0 is kEyeReach samples
  // before the instant, row 0 holds the lowest levels.
  std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(kEyeColumns * kEyeRows);
  // The levels at the instants, leaving out the outermost 2 % of the bits
  // (the first bit after silence, say): the lowest that gave a 1 bit, the
  // highest that gave a 0 bit.
  std::int32_t lowestOne = std::numeric_limits<std::int32_t>::max();
  std::int32_t highestZero = std::numeric_limits<std::int32_t>::min();

  std::uint32_t At(int column, int row) const { return counts[column * kEyeRows + row]; }
  // How far the eye opens at the instants: the gap between the 1 bits'
  // lowest level and the 0 bits' highest, as a share of the gap between a
  // steady 1200 Hz tone's level and an 1800 Hz tone's 0; 0 when the eye is
  // closed or there is only one kind of bit.
  double Opening() const;
};

int EyeRowOf(std::int32_t level);

// The bits whose instants lie inside `stretch`, traced from the checkpoints;
// of a stretch wider than 7.5 s, its first 7.5 s.
EyeDiagram EyeDiagramOf(DetailCache& cache, ViewRange stretch);
