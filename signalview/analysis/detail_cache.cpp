#include "signalview/analysis/detail_cache.h"

#include <algorithm>
#include <thread>

const StageTrace& DetailCache::Stretch(std::size_t index) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->first == index) {
      kept_.splice(kept_.begin(), kept_, it);
      return *kept_.front().second;
    }
  }
  const std::vector<std::int32_t> samples = SamplesOf(index);
  Keep(index, std::make_unique<StageTrace>(TraceStretch(analysis_.checkpoints.at(index),
                                                        samples.data(), samples.size())));
  return *kept_.front().second;
}

void DetailCache::Prepare(std::size_t first, std::size_t end) {
  end = std::min({end, analysis_.checkpoints.size(), first + kKept});
  std::vector<std::size_t> missing;
  for (std::size_t index = first; index < end; ++index) {
    if (!Kept(index)) missing.push_back(index);
  }
  if (missing.size() < 2) return;
  // The file is read here, the stages run on the threads: each thread
  // touches only its own samples and its own trace.
  std::vector<std::vector<std::int32_t>> samples;
  for (const std::size_t index : missing) samples.push_back(SamplesOf(index));
  std::vector<std::unique_ptr<StageTrace>> traces(missing.size());
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < missing.size(); ++k) {
    threads.emplace_back([this, &traces, &samples, &missing, k] {
      traces[k] = std::make_unique<StageTrace>(TraceStretch(
          analysis_.checkpoints[missing[k]], samples[k].data(), samples[k].size()));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t k = 0; k < missing.size(); ++k) Keep(missing[k], std::move(traces[k]));
}

bool DetailCache::Kept(std::size_t index) const {
  for (const auto& kept : kept_) {
    if (kept.first == index) return true;
  }
  return false;
}

std::vector<std::int32_t> DetailCache::SamplesOf(std::size_t index) {
  const TraceStart& start = analysis_.checkpoints.at(index);
  std::vector<std::int32_t> samples(kCheckpointSamples);
  const std::int64_t left = std::max<std::int64_t>(0, analysis_.sampleCount - start.firstSample);
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::int64_t>(left, kCheckpointSamples));
  samples.resize(file_.Read(start.firstSample, wanted, samples.data()));
  return samples;
}

void DetailCache::Keep(std::size_t index, std::unique_ptr<StageTrace> trace) {
  kept_.emplace_front(index, std::move(trace));
  if (kept_.size() > kKept) kept_.pop_back();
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
