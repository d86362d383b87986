#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "signalview/analysis/fft_power.h"
#include "signalview/source/sample_file.h"

// Short spectra of the samples from 0 to 4 kHz, where the two tones and
// their boundary lie: 512 samples (10.7 ms) each, about 94 Hz a bin.
constexpr std::size_t kSpectrumSamples = 512;
constexpr std::size_t kSpectrumBins = 43;  // 0 to 3937.5 Hz
constexpr double kSpectrogramTopHz = 4000.0;
constexpr float kQuietestDb = -150.0f;  // what silence reads

// The frequency in the middle of bin `bin`.
double SpectrumBinHz(std::size_t bin);

// One short spectrum after another, in dB relative to a full-scale sine
// in the middle of a bin.
class ShortSpectrum {
 public:
  ShortSpectrum() : spectrum_(kSpectrumSamples) {}

  // The levels of bins 0 to kSpectrumBins - 1 of the kSpectrumSamples
  // samples from `samples` on.
  void Levels(const std::int32_t* samples, float* decibels);

 private:
  PowerSpectrum spectrum_;
};

// The spectra of `columns` equal parts of a stretch, each taken about its
// part's middle: column c's bin b at levels[c * kSpectrumBins + b].
struct Spectrogram {
  int columns = 0;
  std::vector<float> levels;
  float At(int column, std::size_t bin) const {
    return levels[static_cast<std::size_t>(column) * kSpectrumBins + bin];
  }
};

// Samples before the first or after the last read as 0.
Spectrogram SpectrogramOf(SampleFile& file, std::int64_t first, std::int64_t end, int columns);
