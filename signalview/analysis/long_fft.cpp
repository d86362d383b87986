#include "signalview/analysis/long_fft.h"

void AddToLongSpectrum(LongSpectrumState& state, PowerSpectrum& spectrum,
                       const std::int32_t* samples, bool tones) {
  const std::vector<float>& power = spectrum.Compute(samples);
  state.power.resize(power.size());
  for (std::size_t k = 0; k < power.size(); ++k) state.power[k] += power[k];
  ++state.spectra;
  if (tones) ++state.spectraWithTones;
}
