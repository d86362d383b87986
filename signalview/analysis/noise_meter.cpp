#include "signalview/analysis/noise_meter.h"

#include "demodulator/stages/block.h"

namespace {

// The difference filter's power gain for white noise: 1 + 16 + 36 + 16 + 1.
constexpr double kNoiseGain = 70.0;
constexpr double kFullScale = 2147483648.0;
constexpr std::uint64_t kFilterLength = 9;

// Whether the block's power stands above its noise: then it holds signal.
void AddBlock(NoiseMeterState& state, std::size_t count, double sum, double sumSquares,
              double filteredSquares, std::size_t filtered) {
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

}  // namespace

void MeasureNoiseOneByOne(NoiseMeterState& state, const std::int32_t* samples, std::size_t count) {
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
  AddBlock(state, count, sum, sumSquares, filteredSquares, filtered);
}

void MeasureNoise(NoiseMeterState& state, const std::int32_t* samples, std::size_t count) {
  // The plain form takes the recording's first samples, before the filter
  // has all it needs, and a block longer than the usual.
  if (state.seen + 1 < kFilterLength || count > kBlockSamples) {
    MeasureNoiseOneByOne(state, samples, count);
    return;
  }
  // The eight samples before the block, then the block's: the filter and
  // the samples as loops over arrays, which the compiler turns into vector
  // instructions; only the three sums go one by one, in the same order.
  constexpr std::size_t kBefore = kFilterLength - 1;
  double x[kBefore + kBlockSamples];
  double y[kBlockSamples];
  for (std::size_t j = 0; j < kBefore; ++j) x[j] = state.history[(state.next - kBefore + j) & 15];
  for (std::size_t k = 0; k < count; ++k) x[kBefore + k] = samples[k] / kFullScale;
  for (std::size_t k = 0; k < count; ++k) {
    y[k] = x[k + 8] - 4 * x[k + 6] + 6 * x[k + 4] - 4 * x[k + 2] + x[k];
  }
  double sum = 0;
  double sumSquares = 0;
  double filteredSquares = 0;
  for (std::size_t k = 0; k < count; ++k) {
    sum += x[kBefore + k];
    sumSquares += x[kBefore + k] * x[kBefore + k];
    filteredSquares += y[k] * y[k];
  }
  for (std::size_t k = count > 16 ? count - 16 : 0; k < count; ++k) {
    state.history[(state.next + k) & 15] = x[kBefore + k];
  }
  state.next += static_cast<std::uint32_t>(count);
  state.seen += count;
  AddBlock(state, count, sum, sumSquares, filteredSquares, count);
}
