#include "signalview/analysis/eye_diagram.h"

#include <algorithm>
#include <functional>


namespace {

// The traces of consecutive checkpoints' stretches, as one: their levels
// by sample.
class TracedLevels {
 public:
  explicit TracedLevels(std::size_t firstTrace) : firstTrace_(firstTrace) {}
  void Add(const StageTrace& trace) { traces_.push_back(&trace); }
  bool Has(std::int64_t sample) const {
    if (sample < 0) return false;
    const std::size_t trace = TraceOf(sample);
    return trace < traces_.size() && OffsetOf(sample) < traces_[trace]->levels.size();
  }
  std::int32_t At(std::int64_t sample) const {
    return traces_[TraceOf(sample)]->levels[OffsetOf(sample)];
  }

 private:
  std::size_t TraceOf(std::int64_t sample) const {
    return static_cast<std::size_t>(sample / static_cast<std::int64_t>(kCheckpointSamples)) -
           firstTrace_;
  }
  static std::size_t OffsetOf(std::int64_t sample) {
    return static_cast<std::size_t>(sample % static_cast<std::int64_t>(kCheckpointSamples));
  }
  std::size_t firstTrace_;
  std::vector<const StageTrace*> traces_;
};

// The value that all but `share` of the values reach, from the low end
// (lowest) or from the high end.
std::int32_t Outermost(std::vector<std::int32_t>& values, bool lowest, double share) {
  const std::size_t skipped = static_cast<std::size_t>(share * static_cast<double>(values.size()));
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(skipped);
  if (lowest) {
    std::nth_element(values.begin(), at, values.end());
  } else {
    std::nth_element(values.begin(), at, values.end(), std::greater<std::int32_t>());
  }
  return *at;
}

constexpr double kOutlierShare = 0.02;

}  // namespace

double EyeDiagram::Opening() const {
  if (lowestOne == std::numeric_limits<std::int32_t>::max() ||
      highestZero == std::numeric_limits<std::int32_t>::min()) {
    return 0;
  }
  const double gap = static_cast<double>(lowestOne) - static_cast<double>(highestZero);
  return std::clamp(gap / kSteadyOneLevel, 0.0, 1.0);
}

int EyeRowOf(std::int32_t level) {
  const std::int64_t row = (static_cast<std::int64_t>(level) - kEyeLowestLevel) * kEyeRows /
                           (kEyeHighestLevel - kEyeLowestLevel + 1);
  return static_cast<int>(std::clamp<std::int64_t>(row, 0, kEyeRows - 1));
}

EyeDiagram EyeDiagramOf(DetailCache& cache, ViewRange stretch) {
  EyeDiagram eye;
  // Every trace it needs stays in the cache while it looks at them.
  const std::int64_t widest =
      static_cast<std::int64_t>(DetailCache::kKept - 2) * static_cast<std::int64_t>(kCheckpointSamples);
  stretch.span = std::min(stretch.span, widest);
  // The levels of half a bit beyond either end belong to the outer bits' eyes.
  const auto [firstTrace, endTrace] =
      cache.StretchesCovering(stretch.start - kEyeReach, stretch.end() + kEyeReach);
  TracedLevels levels(firstTrace);
  for (std::size_t t = firstTrace; t < endTrace; ++t) levels.Add(cache.Stretch(t));
  std::vector<std::int32_t> ones;
  std::vector<std::int32_t> zeros;
  for (std::size_t t = firstTrace; t < endTrace; ++t) {
    for (const TracedBit& bit : cache.Stretch(t).bits) {
      if (bit.sample < stretch.start || bit.sample >= stretch.end()) continue;
      if (!levels.Has(bit.sample - kEyeReach) || !levels.Has(bit.sample + kEyeReach)) continue;
      ++eye.bits;
      for (int column = 0; column < kEyeColumns; ++column) {
        const std::int32_t level = levels.At(bit.sample - kEyeReach + column);
        ++eye.counts[column * kEyeRows + EyeRowOf(level)];
      }
      (bit.value == 1 ? ones : zeros).push_back(levels.At(bit.sample));
    }
  }
  if (!ones.empty()) eye.lowestOne = Outermost(ones, true, kOutlierShare);
  if (!zeros.empty()) eye.highestZero = Outermost(zeros, false, kOutlierShare);
  return eye;
}
