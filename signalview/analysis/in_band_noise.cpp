#include "signalview/analysis/in_band_noise.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double kFullScale = 2147483648.0;
constexpr double kCentreHz = 1500.0;
constexpr double kHalfBandHz = 1200.0;
constexpr double kRate = 48000.0;
// A stretch beats when its block means vary at least this much of all the
// variation, and by at least this much of the mean power.
constexpr double kSlowShare = 0.6;
constexpr double kSlowDepth = 0.05;
constexpr std::uint64_t kFewestBlocks = 16;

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
  double blockPower = 0;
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
    blockPower += power;
    ++values;
    if (tones) {
      state.power += power;
      state.powerSquares += power * power;
      ++state.values;
      state.stretchPower += power;
      state.stretchSquares += power * power;
      ++state.stretchValues;
    }
  }
  std::copy(window + count, window + count + kHistory, window);
  if (tones && values > 0) {
    const double mean = blockPower / static_cast<double>(values);
    state.blockSum += mean;
    state.blockSquares += mean * mean;
    ++state.blocks;
  }
}

void EndInBandStretch(InBandNoiseState& state) {
  bool beats = false;
  if (state.blocks >= kFewestBlocks) {
    const double blocks = static_cast<double>(state.blocks);
    const double values = static_cast<double>(state.stretchValues);
    const double blockMean = state.blockSum / blocks;
    const double blockVariance = state.blockSquares / blocks - blockMean * blockMean;
    const double mean = state.stretchPower / values;
    const double variance = state.stretchSquares / values - mean * mean;
    beats = blockVariance >= kSlowShare * variance && blockVariance >= kSlowDepth * mean * mean;
  }
  state.beating.push_back(beats ? 1 : 0);
  state.blockSum = state.blockSquares = 0;
  state.blocks = 0;
  state.stretchPower = state.stretchSquares = 0;
  state.stretchValues = 0;
}
