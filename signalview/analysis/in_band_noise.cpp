#include "signalview/analysis/in_band_noise.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double kFullScale = 2147483648.0;
constexpr double kCentreHz = 1500.0;
constexpr double kHalfBandHz = 1200.0;
constexpr double kRate = 48000.0;
// A stretch beats when its block means change from block to block this
// many times as much as the noise within the blocks makes them, and by at
// least this share of the mean power.
constexpr double kBeatOverNoise = 3.0;
constexpr double kBeatDepth = 0.2;
constexpr std::uint64_t kFewestChanges = 16;

struct Taps {
  std::array<float, kInBandTaps> re;
  std::array<float, kInBandTaps> im;
};

// A Hann-windowed low-pass of unit gain, shifted up to the band's centre;
// taps[k] weighs the sample k before the newest.
Taps MakeTaps() {
  Taps taps{};
  std::array<double, kInBandTaps> h{};
  double sum = 0;
  const double middle = (kInBandTaps - 1) / 2.0;
  for (std::size_t k = 0; k < kInBandTaps; ++k) {
    const double t = static_cast<double>(k) - middle;
    const double u = 2 * kHalfBandHz / kRate * t;
    const double sinc = u == 0 ? 1 : std::sin(M_PI * u) / (M_PI * u);
    const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * (static_cast<double>(k) + 0.5) /
                                             static_cast<double>(kInBandTaps));
    h[k] = sinc * hann;
    sum += h[k];
  }
  for (std::size_t k = 0; k < kInBandTaps; ++k) {
    const double phase = 2 * M_PI * kCentreHz / kRate * static_cast<double>(k);
    taps.re[k] = static_cast<float>(h[k] / sum * std::cos(phase) / kFullScale);
    taps.im[k] = static_cast<float>(h[k] / sum * std::sin(phase) / kFullScale);
  }
  return taps;
}

}  // namespace

void MeasureInBandNoise(InBandNoiseState& state, const std::int32_t* samples, std::size_t count,
                        bool tones) {
  static const Taps taps = MakeTaps();
  constexpr std::size_t kHistory = kInBandTaps - 1;
  float* window = state.window.data();
  for (std::size_t k = 0; k < count; ++k) window[kHistory + k] = static_cast<float>(samples[k]);
  double sum = 0;
  double squares = 0;
  std::size_t values = 0;
  for (std::size_t end = kInBandStep; end <= count; end += kInBandStep) {
    // The newest sample is window[kHistory + end - 1].
    const float* newest = window + kHistory + end - 1;
    float re = 0;
    float im = 0;
    for (std::size_t k = 0; k < kInBandTaps; ++k) {
      re += taps.re[k] * newest[-static_cast<std::ptrdiff_t>(k)];
      im += taps.im[k] * newest[-static_cast<std::ptrdiff_t>(k)];
    }
    const double power = static_cast<double>(re) * re + static_cast<double>(im) * im;
    sum += power;
    squares += power * power;
    ++values;
  }
  std::copy(window + count, window + count + kHistory, window);
  if (!tones || values < 2) {
    state.previousMean = -1;
    return;
  }
  // M2M4 over the block's values, less the excess that so few values give
  // the square of the mean.
  const double n = static_cast<double>(values);
  const double m2 = sum / n;
  const double m4 = squares / n;
  const double spread = std::max(0.0, m4 - m2 * m2);
  const double signal = std::sqrt(std::max(0.0, 2 * m2 * m2 - m4 - 2 * spread / (n - 1)));
  const double noise = std::max(0.0, m2 - signal);
  state.signal += signal;
  state.noise += noise;
  ++state.blocks;
  if (state.previousMean >= 0) {
    state.changeSquares += (m2 - state.previousMean) * (m2 - state.previousMean);
    ++state.changes;
  }
  state.previousMean = m2;
  state.stretchNoise += spread / n;  // what noise alone makes a block mean vary by
  state.stretchPower += m2;
  ++state.stretchBlocks;
}

void EndInBandStretch(InBandNoiseState& state) {
  bool beats = false;
  if (state.changes >= kFewestChanges) {
    const double blocks = static_cast<double>(state.stretchBlocks);
    const double change = state.changeSquares / static_cast<double>(state.changes);
    const double noiseChange = 2 * state.stretchNoise / blocks;
    const double mean = state.stretchPower / blocks;
    beats = change >= kBeatOverNoise * noiseChange && change >= kBeatDepth * kBeatDepth * mean * mean;
  }
  state.beating.push_back(beats ? 1 : 0);
  state.changeSquares = 0;
  state.changes = 0;
  state.stretchNoise = 0;
  state.stretchPower = 0;
  state.stretchBlocks = 0;
}
