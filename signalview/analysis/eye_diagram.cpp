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

  // The levels of `count` samples from `first` on; false when some lie
  // outside.
  bool Copy(std::int64_t first, std::size_t count, std::int32_t* levels) const {
    if (first < 0) return false;
    std::size_t done = 0;
    while (done < count) {
      const std::int64_t sample = first + static_cast<std::int64_t>(done);
      const std::size_t trace =
          static_cast<std::size_t>(sample / static_cast<std::int64_t>(kCheckpointSamples)) -
          firstTrace_;
      const std::size_t offset =
          static_cast<std::size_t>(sample % static_cast<std::int64_t>(kCheckpointSamples));
      if (trace >= traces_.size() || offset >= traces_[trace]->levels.size()) return false;
      const std::vector<std::int32_t>& values = traces_[trace]->levels;
      const std::size_t piece = std::min(count - done, values.size() - offset);
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(offset), piece, levels + done);
      done += piece;
    }
    return true;
  }

 private:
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
  cache.Prepare(firstTrace, endTrace);
  TracedLevels levels(firstTrace);
  for (std::size_t t = firstTrace; t < endTrace; ++t) levels.Add(cache.Stretch(t));
  std::vector<std::int32_t> ones;
  std::vector<std::int32_t> zeros;
  for (std::size_t t = firstTrace; t < endTrace; ++t) {
    for (const TracedBit& bit : cache.Stretch(t).bits) {
      if (bit.sample < stretch.start || bit.sample >= stretch.end()) continue;
      std::int32_t around[kEyeColumns];
      if (!levels.Copy(bit.sample - kEyeReach, kEyeColumns, around)) continue;
      ++eye.bits;
      for (int column = 0; column < kEyeColumns; ++column) {
        ++eye.counts[column * kEyeRows + EyeRowOf(around[column])];
      }
      (bit.value == 1 ? ones : zeros).push_back(around[kEyeReach]);
    }
  }
  if (!ones.empty()) eye.lowestOne = Outermost(ones, true, kOutlierShare);
  if (!zeros.empty()) eye.highestZero = Outermost(zeros, false, kOutlierShare);
  return eye;
}
