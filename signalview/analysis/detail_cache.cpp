#include "signalview/analysis/detail_cache.h"

#include <algorithm>

const StageTrace& DetailCache::Stretch(std::size_t index) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->first == index) {
      kept_.splice(kept_.begin(), kept_, it);
      return *kept_.front().second;
    }
  }
  const TraceStart& start = analysis_.checkpoints.at(index);
  std::vector<std::int32_t> samples(kCheckpointSamples);
  const std::int64_t left = std::max<std::int64_t>(0, analysis_.sampleCount - start.firstSample);
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::int64_t>(left, kCheckpointSamples));
  const std::size_t got = file_.Read(start.firstSample, wanted, samples.data());
  kept_.emplace_front(index,
                      std::make_unique<StageTrace>(TraceStretch(start, samples.data(), got)));
  if (kept_.size() > kKept) kept_.pop_back();
  return *kept_.front().second;
}

std::pair<std::size_t, std::size_t> DetailCache::StretchesCovering(std::int64_t first,
                                                                   std::int64_t end) const {
  const std::size_t count = analysis_.checkpoints.size();
  if (count == 0 || end <= first) return {0, 0};
  const auto stretch = [](std::int64_t sample) {
    return static_cast<std::size_t>(std::max<std::int64_t>(0, sample) /
                                    static_cast<std::int64_t>(kCheckpointSamples));
  };
  return {std::min(stretch(first), count), std::min(stretch(end - 1) + 1, count)};
}
