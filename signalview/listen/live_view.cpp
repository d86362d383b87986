#include "signalview/listen/live_view.h"

#include <algorithm>
#include <cmath>

#include "demodulator/stages/block.h"
#include "signalview/listen/unnamed_samples.h"

namespace {

constexpr std::size_t kRingBlocks = LiveView::kRingSamples / kBlockSamples;
constexpr std::size_t kRingColumns = LiveView::kRingSamples / kWaterfallColumnSamples;
constexpr std::size_t kLevelBlocks = 19;  // 0.1 s

}  // namespace

void LiveView::Samples(const std::int32_t* samples, std::size_t count) {
  const std::lock_guard<std::mutex> guard(lock_);
  for (std::size_t k = 0; k < count; ++k) {
    block_.push_back(samples[k]);
    if (block_.size() == kBlockSamples) {
      const auto [low, high] = std::minmax_element(block_.begin(), block_.end());
      envelope_.push_back(BlockEnvelope{*low, *high});
      if (envelope_.size() > kRingBlocks) envelope_.pop_front();
      block_.clear();
    }
    column_.push_back(samples[k]);
    if (column_.size() == static_cast<std::size_t>(kWaterfallColumnSamples)) {
      std::vector<float> decibels(kSpectrumBins);
      WaterfallColumn(column_.data(), spectrum_, decibels.data());
      columns_.push_back(std::move(decibels));
      if (columns_.size() > kRingColumns) columns_.pop_front();
      column_.clear();
    }
  }
  recent_.insert(recent_.end(), samples, samples + count);
  while (static_cast<std::int64_t>(recent_.size()) > kHintSamples) recent_.pop_front();
  total_ += static_cast<std::int64_t>(count);
  while (!frames_.empty() && frames_.front().startSample < total_ - kRingSamples) frames_.pop_front();
  while (!gaps_.empty() && gaps_.front().first < total_ - kRingSamples) gaps_.pop_front();
}

void LiveView::FrameEnded(const Frame& frame) {
  const std::lock_guard<std::mutex> guard(lock_);
  frames_.push_back(frame);
  newFrames_.push_back(frame);
}

void LiveView::Gap(std::int64_t firstSample, std::int64_t missingSamples) {
  const std::lock_guard<std::mutex> guard(lock_);
  gaps_.emplace_back(firstSample, missingSamples);
}

std::vector<Frame> LiveView::NewFrames() {
  const std::lock_guard<std::mutex> guard(lock_);
  std::vector<Frame> frames;
  frames.swap(newFrames_);
  return frames;
}

LiveView::Snapshot LiveView::Take(std::int64_t span, bool withSamples) const {
  const std::lock_guard<std::mutex> guard(lock_);
  Snapshot shot;
  const std::int64_t blocks = std::min<std::int64_t>(
      static_cast<std::int64_t>(envelope_.size()), span / static_cast<std::int64_t>(kBlockSamples));
  const std::int64_t shown = blocks * static_cast<std::int64_t>(kBlockSamples);
  const std::int64_t end = total_ - static_cast<std::int64_t>(block_.size());
  shot.first = end - shown;
  shot.analysis.sampleCount = shown;
  shot.analysis.envelope.assign(envelope_.end() - blocks, envelope_.end());
  for (const Frame& frame : frames_) {
    if (frame.startSample < shot.first) continue;
    Frame moved = frame;
    moved.startSample -= shot.first;
    shot.analysis.frames.push_back(std::move(moved));
  }
  for (const auto& [at, length] : gaps_) {
    if (at >= shot.first) shot.gaps.emplace_back(at - shot.first, length);
  }
  if (withSamples) {
    // The ring of samples ends where the blocks end, plus the partial block.
    const auto skipped = static_cast<std::ptrdiff_t>(block_.size());
    const std::ptrdiff_t count = std::min<std::ptrdiff_t>(
        static_cast<std::ptrdiff_t>(recent_.size()) - skipped, static_cast<std::ptrdiff_t>(shown));
    // Silence before the ring's start keeps sample 0 at `first`.
    shot.samples.assign(static_cast<std::size_t>(shown - count), 0);
    shot.samples.insert(shot.samples.end(), recent_.end() - skipped - count, recent_.end() - skipped);
  }
  // The columns that lie in the span, from the first whole one on.
  const std::int64_t columnsEnd = total_ - static_cast<std::int64_t>(column_.size());
  const std::int64_t skip = std::max<std::int64_t>(
      0, (shot.first - (columnsEnd - static_cast<std::int64_t>(columns_.size()) *
                                         kWaterfallColumnSamples) +
          kWaterfallColumnSamples - 1) /
             kWaterfallColumnSamples);
  for (std::size_t c = static_cast<std::size_t>(std::min<std::int64_t>(
           skip, static_cast<std::int64_t>(columns_.size())));
       c < columns_.size(); ++c) {
    shot.waterfall.Append(columns_[c].data());
  }
  return shot;
}

LiveView::Level LiveView::LevelNow() const {
  const std::lock_guard<std::mutex> guard(lock_);
  Level level;
  const std::size_t count = std::min(recent_.size(), kLevelBlocks * kBlockSamples);
  if (count == 0) return level;
  double peak = 0;
  double power = 0;
  for (auto it = recent_.end() - static_cast<std::ptrdiff_t>(count); it != recent_.end(); ++it) {
    const double value = std::fabs(static_cast<double>(*it) / 2147483648.0);
    peak = std::max(peak, value);
    power += value * value;
  }
  const auto db = [](double value) { return value > 0 ? 20 * std::log10(value) : -150.0; };
  level.peakDb = db(peak);
  level.rmsDb = db(std::sqrt(power / static_cast<double>(count)));
  return level;
}

std::vector<std::int32_t> LiveView::LastMinute() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return std::vector<std::int32_t>(recent_.begin(), recent_.end());
}

std::int64_t LiveView::samplesSoFar() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return total_;
}

std::vector<Hint> LiveHints(const std::vector<std::int32_t>& lastMinute, std::int64_t first) {
  SampleFile file;
  if (lastMinute.empty() || !UnnamedSampleFile(lastMinute, &file)) return {};
  const RecordingAnalysis analysis = AnalyseRecording(file);
  RecordingFacts facts;
  facts.raw = true;
  std::vector<Hint> hints;
  for (Hint& hint : Diagnose(analysis, facts).hints) {
    if (hint.code != "low_snr" && hint.code != "tone_offset" && hint.code != "clipping" &&
        hint.code != "no_tones") {
      continue;
    }
    const double offset = static_cast<double>(first) / kSampleRate;
    if (hint.startS >= 0) {
      hint.startS += offset;
      hint.endS += offset;
    }
    hints.push_back(std::move(hint));
  }
  return hints;
}
