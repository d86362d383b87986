#include "signalview/analysis/waterfall.h"

#include <algorithm>
#include <cmath>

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

Waterfall WaterfallOf(SampleFile& file, std::int64_t sampleCount,
                      const std::function<bool()>& keepGoing) {
  Waterfall waterfall;
  ShortSpectrum spectrum;
  std::vector<std::int32_t> samples(kSpectrumSamples);
  float decibels[kSpectrumBins];
  double power[kSpectrumBins];
  for (std::int64_t column = 0; column * kWaterfallColumnSamples < sampleCount; ++column) {
    if (column % 1024 == 0 && keepGoing && !keepGoing()) break;
    std::fill_n(power, kSpectrumBins, 0.0);
    for (std::size_t s = 0; s < kSpectraPerColumn; ++s) {
      // Each spectrum in the middle of its half of the column.
      const std::int64_t first = column * kWaterfallColumnSamples +
                                 static_cast<std::int64_t>(s) * kSpectrumStep +
                                 (kSpectrumStep - static_cast<std::int64_t>(kSpectrumSamples)) / 2;
      std::fill(samples.begin(), samples.end(), 0);
      file.Read(first, kSpectrumSamples, samples.data());
      spectrum.Levels(samples.data(), decibels);
      for (std::size_t b = 0; b < kSpectrumBins; ++b) power[b] += std::pow(10.0, decibels[b] / 10);
    }
    for (std::size_t b = 0; b < kSpectrumBins; ++b) {
      decibels[b] = static_cast<float>(10 * std::log10(power[b] / kSpectraPerColumn));
    }
    waterfall.Append(decibels);
  }
  return waterfall;
}
