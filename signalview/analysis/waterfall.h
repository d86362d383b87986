#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/short_fft.h"
#include "signalview/source/sample_file.h"

// The spectrum of the whole recording, made once after the pass: one column
// per 4096 samples (85 ms), the mean of two short spectra in it, kept as
// bytes of half a dB so that an hour takes under 2 MB.
constexpr std::int64_t kWaterfallColumnSamples = 4096;
constexpr float kWaterfallFloorDb = -127.5f;  // and 0 dB at the top of the byte

class Waterfall {
 public:
  std::size_t columns() const { return levels_.size() / kSpectrumBins; }
  // dB relative to a full-scale sine.
  float At(std::size_t column, std::size_t bin) const {
    return kWaterfallFloorDb + 0.5f * levels_[column * kSpectrumBins + bin];
  }
  void Append(const float* decibels);

 private:
  std::vector<std::uint8_t> levels_;
};

// The levels of one column from its kWaterfallColumnSamples samples: the
// whole recording's waterfall and listening's make them alike.
void WaterfallColumn(const std::int32_t* column, ShortSpectrum& spectrum, float* decibels);

// keepGoing() is asked now and then; when it says no, the columns made so
// far are kept. `available` as for the pass: without it, the file's length
// at the start.
Waterfall WaterfallOf(SampleFile& file, const std::function<bool()>& keepGoing = {},
                      const SamplesAvailable& available = {});

// The same on a thread of its own while the pass reads the file that `pass`
// reads: follows it as it grows until `passDone` is set, and ends early
// when `stop` is.
Waterfall WaterfallAlongside(const SampleFile& pass, const std::atomic<bool>& passDone,
                             const std::atomic<bool>& stop);

struct AnalysedRecording {
  RecordingAnalysis analysis;
  Waterfall waterfall;
};

// The pass over `file` (AnalyseRecording's `progress` and `available`) with
// the waterfall made alongside it; `stop` ends the waterfall early, and
// `progress` should end the pass then.
AnalysedRecording AnalyseWithWaterfall(SampleFile& file, const PassProgress& progress,
                                       const SamplesAvailable& available,
                                       const std::atomic<bool>& stop);
