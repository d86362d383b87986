#include "signalview/analysis/waterfall.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

namespace {

constexpr std::size_t kSpectraPerColumn = 2;
constexpr std::int64_t kSpectrumStep = kWaterfallColumnSamples / kSpectraPerColumn;

}  // namespace

void Waterfall::Append(const float* decibels) {
  for (std::size_t b = 0; b < kSpectrumBins; ++b) {
    const float steps = std::round((decibels[b] - kWaterfallFloorDb) * 2.0f);
    levels_.push_back(static_cast<std::uint8_t>(std::clamp(steps, 0.0f, 255.0f)));
  }
}

void WaterfallColumn(const std::int32_t* column, ShortSpectrum& spectrum, float* decibels) {
  double power[kSpectrumBins] = {};
  for (std::size_t s = 0; s < kSpectraPerColumn; ++s) {
    // Each spectrum in the middle of its half of the column.
    const std::int64_t first = static_cast<std::int64_t>(s) * kSpectrumStep +
                               (kSpectrumStep - static_cast<std::int64_t>(kSpectrumSamples)) / 2;
    spectrum.Levels(column + first, decibels);
    for (std::size_t b = 0; b < kSpectrumBins; ++b) power[b] += std::pow(10.0, decibels[b] / 10);
  }
  for (std::size_t b = 0; b < kSpectrumBins; ++b) {
    decibels[b] = static_cast<float>(10 * std::log10(power[b] / kSpectraPerColumn));
  }
}

Waterfall WaterfallOf(SampleFile& file, const std::function<bool()>& keepGoing,
                      const SamplesAvailable& available) {
  Waterfall waterfall;
  ShortSpectrum spectrum;
  std::vector<std::int32_t> samples(kWaterfallColumnSamples);
  float decibels[kSpectrumBins];
  for (std::int64_t column = 0;; ++column) {
    if (column % 256 == 0 && keepGoing && !keepGoing()) break;
    const std::int64_t end = (column + 1) * kWaterfallColumnSamples;
    if (column * kWaterfallColumnSamples >= (available ? available(end) : file.sampleCount())) break;
    std::fill(samples.begin(), samples.end(), 0);
    file.Read(column * kWaterfallColumnSamples, samples.size(), samples.data());
    WaterfallColumn(samples.data(), spectrum, decibels);
    waterfall.Append(decibels);
  }
  return waterfall;
}

Waterfall WaterfallAlongside(const SampleFile& pass, const std::atomic<bool>& passDone,
                             const std::atomic<bool>& stop) {
  SampleFile file;
  if (!file.OpenSameFile(pass)) return Waterfall();
  return WaterfallOf(
      file, [&stop] { return !stop; },
      [&](std::int64_t wanted) {
        for (;;) {
          const bool ended = passDone || stop;
          file.Refresh();
          if (file.sampleCount() >= wanted || ended) return file.sampleCount();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
}

AnalysedRecording AnalyseWithWaterfall(SampleFile& file, const PassProgress& progress,
                                       const SamplesAvailable& available,
                                       const std::atomic<bool>& stop) {
  AnalysedRecording result;
  std::atomic<bool> passDone{false};
  const auto follow = [&] { result.waterfall = WaterfallAlongside(file, passDone, stop); };
  std::thread waterfall;
  try {
    waterfall = std::thread(follow);
  } catch (const std::system_error&) {
    // No thread to be had: the spectrum follows the pass instead.
    result.analysis = AnalyseRecording(file, progress, available);
    passDone = true;
    follow();
    return result;
  }
  result.analysis = AnalyseRecording(file, progress, available);
  passDone = true;
  waterfall.join();
  return result;
}
