#include "signalview/analysis/noise_meter.h"

namespace {

// The difference filter's power gain for white noise: 1 + 16 + 36 + 16 + 1.
constexpr double kNoiseGain = 70.0;
constexpr double kFullScale = 2147483648.0;
constexpr std::uint64_t kFilterLength = 9;

}  // namespace

void MeasureNoise(NoiseMeterState& state, const std::int32_t* samples, std::size_t count) {
  double sum = 0;
  double sumSquares = 0;
  double filteredSquares = 0;
  std::size_t filtered = 0;
  const double* h = state.history;
  for (std::size_t k = 0; k < count; ++k) {
    const double x = samples[k] / kFullScale;
    sum += x;
    sumSquares += x * x;
    const std::uint32_t n = state.next++;
    state.history[n & 15] = x;
    if (++state.seen < kFilterLength) continue;
    // (1 - z^-2)^4: x[n] - 4 x[n-2] + 6 x[n-4] - 4 x[n-6] + x[n-8]
    const double y =
        x - 4 * h[(n - 2) & 15] + 6 * h[(n - 4) & 15] - 4 * h[(n - 6) & 15] + h[(n - 8) & 15];
    filteredSquares += y * y;
    ++filtered;
  }
  if (filtered == 0) return;
  const double mean = sum / static_cast<double>(count);
  const double power = sumSquares / static_cast<double>(count) - mean * mean;
  const double noise = filteredSquares / static_cast<double>(filtered) / kNoiseGain;
  if (power > 2 * noise && power > 0) {
    state.signalEnergy += (power - noise) * static_cast<double>(count);
    state.noiseEnergy += noise * static_cast<double>(count);
    ++state.signalBlocks;
  }
}
