#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "signalview/analysis/fft_power.h"

// The power spectrum averaged over the whole recording, one spectrum of
// kLongSpectrumSize samples taken now and then: fine enough to tell mains
// hum at 50 or 60 Hz, and where the tones' power lies.
constexpr std::size_t kLongSpectrumSize = 8192;

struct LongSpectrumState {
  std::vector<double> power;  // summed over the spectra, per bin
  std::uint64_t spectra = 0;
  std::uint64_t spectraWithTones = 0;  // taken where most blocks held tones
};

// `samples`: kLongSpectrumSize of them.
void AddToLongSpectrum(LongSpectrumState& state, PowerSpectrum& spectrum,
                       const std::int32_t* samples, bool tones);
