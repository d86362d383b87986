#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/short_fft.h"
#include "signalview/analysis/waterfall.h"

// What a live window shows of listening, fed from the thread that listens
// and read from the window's: a ring of the last minutes (the level of
// each block, the waterfall's columns, the frames and gaps in them) and of
// the last minute's samples, for the hints; everything older is only in
// the recording on disk.
class LiveView {
 public:
  // How far back the overview goes, and what the hints are made of.
  static constexpr std::int64_t kRingSamples = 5 * 60 * static_cast<std::int64_t>(kSampleRate);
  static constexpr std::int64_t kHintSamples = 60 * static_cast<std::int64_t>(kSampleRate);

  void Samples(const std::int32_t* samples, std::size_t count);
  void FrameEnded(const Frame& frame);
  void Gap(std::int64_t firstSample, std::int64_t missingSamples);

  // The last `span` samples (at most the ring) as the window's painters
  // draw a recording: their first sample is the recording's `*first`.
  struct Snapshot {
    std::int64_t first = 0;
    RecordingAnalysis analysis;  // envelope, frames and sampleCount only
    Waterfall waterfall;
    std::vector<std::pair<std::int64_t, std::int64_t>> gaps;  // from `first` on
    std::vector<std::int32_t> samples;  // with `withSamples`, for a spectrogram finer than the waterfall
  };
  // `withSamples` only for a span within the last minute.
  Snapshot Take(std::int64_t span, bool withSamples = false) const;

  // Frames ended since the last call, in order.
  std::vector<Frame> NewFrames();

  // Peak and mean level of the last 0.1 s in dB of full scale.
  struct Level {
    double peakDb = -150;
    double rmsDb = -150;
  };
  Level LevelNow() const;

  // The last minute's samples, for the hints.
  std::vector<std::int32_t> LastMinute() const;
  std::int64_t samplesSoFar() const;

 private:
  mutable std::mutex lock_;
  std::int64_t total_ = 0;                  // samples so far
  std::deque<BlockEnvelope> envelope_;      // one per block, the newest last
  std::vector<std::int32_t> block_;         // the block being filled
  std::deque<std::vector<float>> columns_;  // the waterfall's, in dB
  std::vector<std::int32_t> column_;        // the column being filled
  ShortSpectrum spectrum_;
  std::deque<Frame> frames_;                // those in the ring
  std::vector<Frame> newFrames_;
  std::deque<std::pair<std::int64_t, std::int64_t>> gaps_;
  std::deque<std::int32_t> recent_;         // the last minute's samples
};

// The hints that can be told from the last minute of samples (`first` is
// where it begins in the recording): the pass and the diagnosis of a
// whole recording over it, with those of the codes that a minute can show:
// low_snr, tone_offset, clipping and no_tones.
std::vector<Hint> LiveHints(const std::vector<std::int32_t>& lastMinute, std::int64_t first);

// The peak level at which the stages decode best, in dB of full scale:
// below the low end a receiver's 16-bit samples keep few steps for the
// zero crossings; above the high end peaks are cut off.
constexpr double kBestPeakLowDb = -30.0;
constexpr double kBestPeakHighDb = -1.0;
