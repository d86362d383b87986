#include "signalview/analysis/spectrogram.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;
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

ShortSpectrum::ShortSpectrum()
    : spectrum_(kSpectrumSamples),
      window_(kSpectrumSamples),
      windowed_(kSpectrumSamples),
      power_(spectrum_.bins()) {
  double sum = 0;
  for (std::size_t k = 0; k < kSpectrumSamples; ++k) {
    window_[k] = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(k) /
                                                         static_cast<double>(kSpectrumSamples)));
    sum += window_[k];
  }
  // A full-scale sine in the middle of a bin: (amplitude * sum / 2)^2.
  fullScalePower_ = sum * sum / 4.0;
}

void ShortSpectrum::Levels(const std::int32_t* samples, float* decibels) {
  for (std::size_t k = 0; k < kSpectrumSamples; ++k) {
    windowed_[k] = static_cast<float>(samples[k] / 2147483648.0) * window_[k];
  }
  spectrum_.Compute(windowed_.data(), power_.data());
  for (std::size_t b = 0; b < kSpectrumBins; ++b) {
    const double share = power_[b] / fullScalePower_;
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
