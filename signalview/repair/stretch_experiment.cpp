#include "signalview/repair/stretch_experiment.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
#include "signalview/analysis/frame_tracker.h"
#include "signalview/repair/repair_candidate.h"
#include "signalview/repair/sample_conversion.h"

namespace {

constexpr std::size_t kReadSamples = 16 * kBlockSamples;

// The frames that the steps' output of each stretch gives, each stretch
// from the stages' first state.
TrialFrames RunStretches(SampleFile& file, const std::vector<StepSettings>& settings,
                         const std::vector<SampleStretch>& stretches) {
  TrialFrames frames;
  std::vector<std::int32_t> raw(kReadSamples);
  std::vector<float> block;
  std::vector<std::int32_t> samples;
  for (const SampleStretch& stretch : stretches) {
    std::vector<std::unique_ptr<RepairStep>> steps;
    for (const StepSettings& step : settings) steps.push_back(MakeStep(step));
    auto state = std::make_unique<DemodulatorState>();
    FrameTracker tracker;
    std::vector<Frame> found;
    std::int64_t position = 0;
    samples.clear();
    for (std::int64_t at = stretch.start; at < stretch.end;) {
      const std::size_t wanted =
          static_cast<std::size_t>(std::min<std::int64_t>(kReadSamples, stretch.end - at));
      const std::size_t got = file.Read(at, wanted, raw.data());
      at += static_cast<std::int64_t>(got);
      const bool last = got < wanted || at >= stretch.end;
      block.resize(got);
      std::transform(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(got), block.begin(),
                     FromSample32);
      for (const auto& step : steps) step->Process(block, last);
      const std::size_t pending = samples.size();
      samples.resize(pending + block.size());
      std::transform(block.begin(), block.end(),
                     samples.begin() + static_cast<std::ptrdiff_t>(pending), ToSample32);
      std::size_t used = 0;
      while (samples.size() - used >= kBlockSamples || (last && used < samples.size())) {
        const std::size_t count = std::min(kBlockSamples, samples.size() - used);
        tracker.Keep(*state, samples.data() + used, count, position);
        tracker.Process(*state, found);
        if (tracker.frameEnded()) {
          ++frames.ended;
          frames.confident += found.back().confident;
        }
        if (!tracker.frameOpen()) found.clear();
        used += count;
        position += static_cast<std::int64_t>(count);
      }
      samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(used));
      if (last) break;
    }
  }
  return frames;
}

}  // namespace

std::vector<TrialResult> StretchExperiment::Run(const std::vector<RepairCandidate>& candidates,
                                                const std::vector<SampleStretch>& stretches) const {
  // The recording as it is, then each candidate: one job each.
  std::vector<TrialFrames> frames(candidates.size() + 1);
  std::atomic<std::size_t> next{0};
  const std::size_t threads =
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, frames.size());
  std::vector<std::thread> workers;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      SampleFile file;
      if (!file.OpenSameFile(samples_)) return;
      for (std::size_t k = next++; k < frames.size(); k = next++) {
        frames[k] = RunStretches(file, k == 0 ? std::vector<StepSettings>{} : candidates[k - 1].steps,
                                 stretches);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::vector<TrialResult> results;
  for (std::size_t k = 1; k < frames.size(); ++k) results.push_back({frames[0], frames[k]});
  return results;
}
