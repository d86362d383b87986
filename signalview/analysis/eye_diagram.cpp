#include "signalview/analysis/eye_diagram.h"

#include <algorithm>

#include "demodulator/stages/low_pass_filter.h"

namespace {

// The levels of the traces one after another, as one stretch.
struct Levels {
  std::int64_t first = 0;
  std::vector<std::int32_t> values;
  bool Has(std::int64_t sample) const {
    return sample >= first && sample < first + static_cast<std::int64_t>(values.size());
  }
  std::int32_t At(std::int64_t sample) const {
    return values[static_cast<std::size_t>(sample - first)];
  }
};

}  // namespace

double EyeDiagram::Opening() const {
  if (lowestOne == std::numeric_limits<std::int32_t>::max() ||
      highestZero == std::numeric_limits<std::int32_t>::min()) {
    return 0;
  }
  // The eye opens about the slicing level: the smaller of its two halves.
  const std::int32_t clear =
      std::max(0, std::min(lowestOne - kSlicingLevel, kSlicingLevel - 1 - highestZero));
  return 2.0 * clear / (kEyeHighestLevel - kEyeLowestLevel);
}

int EyeRowOf(std::int32_t level) {
  const std::int64_t row = (static_cast<std::int64_t>(level) - kEyeLowestLevel) * kEyeRows /
                           (kEyeHighestLevel - kEyeLowestLevel + 1);
  return static_cast<int>(std::clamp<std::int64_t>(row, 0, kEyeRows - 1));
}

EyeDiagram EyeDiagramOf(DetailCache& cache, const ViewRange& stretch) {
  EyeDiagram eye;
  // The levels of half a bit beyond either end belong to the outer bits' eyes.
  const auto [firstTrace, endTrace] =
      cache.StretchesCovering(stretch.start - kEyeReach, stretch.end() + kEyeReach);
  Levels levels;
  std::vector<TracedBit> bits;
  for (std::size_t t = firstTrace; t < endTrace; ++t) {
    const StageTrace& trace = cache.Stretch(t);
    if (t == firstTrace) levels.first = trace.firstSample;
    levels.values.insert(levels.values.end(), trace.levels.begin(), trace.levels.end());
    bits.insert(bits.end(), trace.bits.begin(), trace.bits.end());
  }
  for (const TracedBit& bit : bits) {
    if (bit.sample < stretch.start || bit.sample >= stretch.end()) continue;
    if (!levels.Has(bit.sample - kEyeReach) || !levels.Has(bit.sample + kEyeReach)) continue;
    ++eye.bits;
    for (int column = 0; column < kEyeColumns; ++column) {
      const std::int32_t level = levels.At(bit.sample - kEyeReach + column);
      ++eye.counts[column * kEyeRows + EyeRowOf(level)];
    }
    const std::int32_t atInstant = levels.At(bit.sample);
    if (bit.value == 1) {
      eye.lowestOne = std::min(eye.lowestOne, atInstant);
    } else {
      eye.highestZero = std::max(eye.highestZero, atInstant);
    }
  }
  return eye;
}
