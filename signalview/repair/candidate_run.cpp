#include "signalview/repair/candidate_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
#include "signalview/analysis/decision_margin.h"
#include "signalview/analysis/frame_tracker.h"
#include "signalview/analysis/stage_trace.h"
#include "signalview/repair/sample_conversion.h"
#include "signalview/repair/sample_reader.h"
#include "signalview/source/thread_or_here.h"

namespace {

constexpr std::size_t kReadSamples = 16 * kBlockSamples;
// The eye is measured on every so many blocks inside frames, enough for
// its figure.
constexpr std::size_t kEyeEvery = 4;

constexpr double kEyeShare = 0.1;

std::size_t EyeOpening(const DecisionMarginState& decisions) {
  std::uint64_t total = 0;
  for (const std::uint64_t count : decisions.margins) total += count;
  std::uint64_t below = 0;
  for (std::size_t margin = 0; margin < decisions.margins.size(); ++margin) {
    below += decisions.margins[margin];
    if (total > 0 && static_cast<double>(below) >= kEyeShare * static_cast<double>(total)) {
      return margin;
    }
  }
  return 0;
}

std::size_t CloseCallFrames(std::size_t mostEnded) {
  return std::max<std::size_t>(1, mostEnded / 10);
}

std::size_t NarrowestFairEye(std::size_t widestEye) { return widestEye - widestEye / 10; }

}  // namespace

bool RunCandidate(const RepairCandidate& candidate, const std::vector<RepairReading>& readings,
                  std::atomic<std::int64_t>& done, const std::atomic<bool>& stop,
                  const SampleOutput& output, FrameCounts* frames) {
  const RepairReading& reading = readings[candidate.reading];
  SampleReader reader(reading.descriptor, reading.format);
  std::vector<std::unique_ptr<RepairStep>> steps;
  for (const StepSettings& step : candidate.steps) steps.push_back(MakeStep(step));

  auto state = std::make_unique<DemodulatorState>();
  FrameTracker tracker;
  std::vector<Frame> found;
  *frames = {};
  std::vector<float> block;
  std::vector<std::int32_t> samples;
  std::size_t pending = 0;    // samples not yet passed through the stages
  std::int64_t position = 0;  // of the next sample through the stages
  std::size_t frameBlocks = 0;
  DecisionMarginState decisions;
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
      const TraceStart& start = tracker.Keep(*state, samples.data() + at, count, position);
      if (wasInFrame && frameBlocks++ % kEyeEvery == 0) {
        MeasureDecisions(decisions, TraceStretch(start, samples.data() + at, count));
      }
      tracker.Process(*state, found);
      if (tracker.frameEnded()) {
        ++frames->ended;
        frames->confident += found.back().confident;
      }
      // Only the frame under way is needed.
      if (!tracker.frameOpen()) found.clear();
      at += count;
      position += static_cast<std::int64_t>(count);
    }
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at));
    pending = samples.size();
  }
  if (state->frameSynchronizer.inFrame != 0) ++frames->cut;
  frames->eye = EyeOpening(decisions);
  frames->samples = static_cast<std::uint64_t>(position);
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
  // Memory that runs out on a worker stops them all, and is told on the
  // calling thread.
  std::atomic<bool> outOfMemory{false};
  const auto work = [&] {
    try {
      for (std::size_t k = next++; k < candidates.size(); k = next++) {
        RunCandidate(candidates[k], readings, done, stop, {}, &frames[k]);
      }
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
      stop = true;
    }
    --running;
  };
  // Fewer threads where the system gives no more: the last try runs the
  // rest of the candidates here.
  for (std::size_t t = 0; t < threads; ++t) {
    ++running;
    std::thread worker;
    if (!StartOrRunHere(&worker, work)) break;
    workers.push_back(std::move(worker));
  }
  while (running > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (progress && total > 0 && !stop &&
        !progress(static_cast<double>(done) / static_cast<double>(total))) {
      stop = true;
    }
  }
  for (std::thread& worker : workers) worker.join();
  if (outOfMemory) throw std::bad_alloc();
  if (stop) return {};
  return frames;
}

std::optional<std::size_t> ChooseCandidate(const std::vector<RepairCandidate>& candidates,
                                           const std::vector<FrameCounts>& frames,
                                           const FrameCounts& asItIs) {
  const auto key = [](const FrameCounts& counts) {
    return std::pair(counts.confident, counts.ended);
  };
  const auto better = [&](const FrameCounts& counts) {
    return counts.confident >= asItIs.confident && key(counts) > key(asItIs);
  };
  std::optional<std::size_t> best;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    if (better(frames[k]) && (!best || key(frames[k]) > key(frames[*best]))) best = k;
  }
  if (!best) return std::nullopt;
  // A close call counts the frames that decide: confident ones where
  // there are any.
  const bool byConfident = frames[*best].confident > 0;
  const auto counted = [byConfident](const FrameCounts& counts) {
    return byConfident ? counts.confident : counts.ended;
  };
  const std::size_t most = counted(frames[*best]);
  const std::size_t fewest = most - std::min(most, CloseCallFrames(most));
  const auto close = [&](const FrameCounts& counts) {
    return better(counts) && counted(counts) >= fewest;
  };
  std::size_t widest = 0;
  for (const FrameCounts& counts : frames) {
    if (close(counts)) widest = std::max(widest, counts.eye);
  }
  std::optional<std::size_t> chosen;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (!close(frames[k]) || frames[k].eye < NarrowestFairEye(widest)) continue;
    if (!chosen || key(frames[k]) > key(frames[*chosen]) ||
        (key(frames[k]) == key(frames[*chosen]) &&
         StepCount(candidates[k]) < StepCount(candidates[*chosen]))) {
      chosen = k;
    }
  }
  return chosen;
}
