#include "signalview/repair/candidate_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
#include "signalview/repair/sample_conversion.h"
#include "signalview/repair/sample_reader.h"

namespace {

constexpr std::size_t kReadSamples = 16 * kBlockSamples;

class NoBytes : public ByteSink {
 public:
  void Put(std::uint8_t) override {}
};

}  // namespace

bool RunCandidate(const RepairCandidate& candidate, const std::vector<RepairReading>& readings,
                  std::atomic<std::int64_t>& done, const std::atomic<bool>& stop,
                  const SampleOutput& output, FrameCounts* frames) {
  const RepairReading& reading = readings[candidate.reading];
  SampleReader reader(reading.descriptor, reading.format);
  std::vector<std::unique_ptr<RepairStep>> steps;
  for (const StepSpec& step : candidate.steps) steps.push_back(MakeStep(step));

  auto state = std::make_unique<DemodulatorState>();
  NoBytes bytes;
  *frames = {};
  std::vector<float> block;
  std::vector<std::int32_t> samples;
  std::size_t pending = 0;  // samples not yet passed through the stages
  bool last = false;
  while (!last) {
    if (stop) return false;
    last = !reader.Read(kReadSamples, &block);
    done += static_cast<std::int64_t>(block.size());
    for (const auto& step : steps) step->Process(block, last);
    samples.resize(pending + block.size());
    std::transform(block.begin(), block.end(),
                   samples.begin() + static_cast<std::ptrdiff_t>(pending), ToSample32);
    if (output && !block.empty() && !output(samples.data() + pending, block.size())) return false;
    // Whole blocks only, until the last, as the Demodulator reads the file.
    std::size_t at = 0;
    for (; samples.size() - at >= kBlockSamples || (last && at < samples.size());) {
      const std::size_t count = std::min(kBlockSamples, samples.size() - at);
      const bool wasInFrame = state->frameSynchronizer.inFrame != 0;
      ProcessBlock(*state, samples.data() + at, count, bytes);
      if (wasInFrame && state->frameSynchronizer.inFrame == 0) ++frames->ended;
      at += count;
    }
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at));
    pending = samples.size();
  }
  if (state->frameSynchronizer.inFrame != 0) ++frames->cut;
  return true;
}

std::vector<FrameCounts> RunCandidates(const std::vector<RepairCandidate>& candidates,
                                       const std::vector<RepairReading>& readings,
                                       const RepairProgress& progress) {
  std::vector<FrameCounts> frames(candidates.size());
  std::int64_t total = 0;
  for (const RepairCandidate& candidate : candidates) {
    total += readings[candidate.reading].sampleCount;
  }
  std::atomic<std::int64_t> done{0};
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> running{0};
  std::atomic<bool> stop{false};
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                      std::max<std::size_t>(candidates.size(), 1));
  std::vector<std::thread> workers;
  running = threads;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t k = next++; k < candidates.size(); k = next++) {
        RunCandidate(candidates[k], readings, done, stop, {}, &frames[k]);
      }
      --running;
    });
  }
  while (running > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (progress && total > 0 && !stop &&
        !progress(static_cast<double>(done) / static_cast<double>(total))) {
      stop = true;
    }
  }
  for (std::thread& worker : workers) worker.join();
  if (stop) return {};
  return frames;
}

std::optional<std::size_t> ChooseCandidate(const std::vector<RepairCandidate>& candidates,
                                           const std::vector<FrameCounts>& frames,
                                           std::size_t asItIs) {
  std::optional<std::size_t> chosen;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (frames[k].ended <= asItIs) continue;
    if (!chosen || frames[k].ended > frames[*chosen].ended ||
        (frames[k].ended == frames[*chosen].ended &&
         StepCount(candidates[k]) < StepCount(candidates[*chosen]))) {
      chosen = k;
    }
  }
  return chosen;
}
