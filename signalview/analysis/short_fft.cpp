#include "signalview/analysis/short_fft.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRate = 48000.0;
// Stretches up to this long are read in one go, longer ones column by column.
constexpr std::int64_t kReadWhole = 1 << 20;
// Spectra closer than this together are taken once: at a deep zoom the
// columns' windows hardly differ.
constexpr std::int64_t kFinestStep = 8;

// The samples from `first` on, 0 outside the file.
void ReadPadded(SampleFile& file, std::int64_t first, std::size_t count, std::int32_t* samples) {
  std::fill_n(samples, count, 0);
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  const std::int64_t end = first + static_cast<std::int64_t>(count);
  if (from >= end) return;
  file.Read(from, static_cast<std::size_t>(end - from), samples + (from - first));
}

}  // namespace

double SpectrumBinHz(std::size_t bin) {
  return static_cast<double>(bin) * kRate / static_cast<double>(kSpectrumSamples);
}

void ShortSpectrum::Levels(const std::int32_t* samples, float* decibels) {
  const std::vector<float>& power = spectrum_.Compute(samples);
  for (std::size_t b = 0; b < kSpectrumBins; ++b) {
    // Under the Hann window the middle bin of a sine holds two thirds of
    // its power, which is half its amplitude squared.
    const double share = 3.0 * power[b];
    decibels[b] =
        share > 0 ? std::max(kQuietestDb, static_cast<float>(10 * std::log10(share))) : kQuietestDb;
  }
}

Spectrogram SpectrogramOf(SampleFile& file, std::int64_t first, std::int64_t end, int columns) {
  Spectrogram result;
  if (columns <= 0 || end <= first) return result;
  result.columns = columns;
  result.levels.assign(static_cast<std::size_t>(columns) * kSpectrumBins, kQuietestDb);
  ShortSpectrum spectrum;
  const std::int64_t half = static_cast<std::int64_t>(kSpectrumSamples / 2);
  const std::int64_t span = end - first;
  const bool whole = span <= kReadWhole;
  std::vector<std::int32_t> samples(whole ? static_cast<std::size_t>(span) + kSpectrumSamples
                                          : kSpectrumSamples);
  if (whole) ReadPadded(file, first - half, samples.size(), samples.data());
  std::int64_t previousStart = INT64_MIN;
  for (int c = 0; c < columns; ++c) {
    const std::int64_t middle = first + (2 * c + 1) * span / (2 * columns);
    const std::int64_t start = (middle - half) / kFinestStep * kFinestStep;
    float* const levels = result.levels.data() + static_cast<std::size_t>(c) * kSpectrumBins;
    if (start == previousStart) {
      std::copy_n(levels - kSpectrumBins, kSpectrumBins, levels);
      continue;
    }
    previousStart = start;
    if (whole) {
      const std::int64_t offset = std::clamp<std::int64_t>(
          start - (first - half), 0, static_cast<std::int64_t>(samples.size() - kSpectrumSamples));
      spectrum.Levels(samples.data() + offset, levels);
    } else {
      ReadPadded(file, start, kSpectrumSamples, samples.data());
      spectrum.Levels(samples.data(), levels);
    }
  }
  return result;
}
