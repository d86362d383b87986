#include "signalview/analysis/in_band_noise.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

namespace {

constexpr double kFullScale = 2147483648.0;
constexpr double kCentreHz = 1500.0;
constexpr double kHalfBandHz = 1200.0;
constexpr double kRate = 48000.0;
constexpr std::size_t kLanes = 8;

struct Taps {
  std::array<float, kInBandTaps> re;
  std::array<float, kInBandTaps> im;
};

// A Hann-windowed low-pass of unit gain, shifted up to the band's centre;
// taps[k] weighs the sample kInBandTaps - 1 - k before the newest (oldest
// first, as the samples lie).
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
    taps.re[kInBandTaps - 1 - k] = static_cast<float>(h[k] / sum * std::cos(phase) / kFullScale);
    taps.im[kInBandTaps - 1 - k] = static_cast<float>(h[k] / sum * std::sin(phase) / kFullScale);
  }
  return taps;
}

const Taps& TheTaps() {
  static const Taps taps = MakeTaps();
  return taps;
}

using Four = float __attribute__((vector_size(16)));

Four LoadFour(const float* values) {
  Four four;
  std::memcpy(&four, values, sizeof four);
  return four;
}

}  // namespace

BandValue BandValueByLanes(const float* oldest) {
  const Taps& taps = TheTaps();
  // Eight sums side by side, added up at the end.
  float re[kLanes] = {};
  float im[kLanes] = {};
  for (std::size_t k = 0; k < kInBandTaps; k += kLanes) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      re[lane] += taps.re[k + lane] * oldest[k + lane];
      im[lane] += taps.im[k + lane] * oldest[k + lane];
    }
  }
  BandValue z{0, 0};
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    z.re += re[lane];
    z.im += im[lane];
  }
  return z;
}

BandValue BandValueInFours(const float* oldest) {
  const Taps& taps = TheTaps();
  // Lanes 0 to 3 and 4 to 7 of the eight sums, each lane's products added
  // in the same order as one by one.
  Four reLow = {};
  Four reHigh = {};
  Four imLow = {};
  Four imHigh = {};
  for (std::size_t k = 0; k < kInBandTaps; k += kLanes) {
    const Four xLow = LoadFour(oldest + k);
    const Four xHigh = LoadFour(oldest + k + 4);
    reLow += LoadFour(taps.re.data() + k) * xLow;
    reHigh += LoadFour(taps.re.data() + k + 4) * xHigh;
    imLow += LoadFour(taps.im.data() + k) * xLow;
    imHigh += LoadFour(taps.im.data() + k + 4) * xHigh;
  }
  BandValue z{0, 0};
  for (int lane = 0; lane < 4; ++lane) {
    z.re += reLow[lane];
    z.im += imLow[lane];
  }
  for (int lane = 0; lane < 4; ++lane) {
    z.re += reHigh[lane];
    z.im += imHigh[lane];
  }
  return z;
}

BandPower MeasureInBandNoise(InBandNoiseState& state, const std::int32_t* samples,
                             std::size_t count, bool tones) {
  constexpr std::size_t kHistory = kInBandTaps - 1;
  float* window = state.window.data();
  for (std::size_t k = 0; k < count; ++k) window[kHistory + k] = static_cast<float>(samples[k]);
  double sum = 0;
  double squares = 0;
  std::size_t values = 0;
  for (std::size_t end = kInBandStep; end <= count; end += kInBandStep) {
    // The newest sample is window[kHistory + end - 1].
    const BandValue z = BandValueInFours(window + kHistory + end - kInBandTaps);
    const double power = static_cast<double>(z.re) * z.re + static_cast<double>(z.im) * z.im;
    sum += power;
    squares += power * power;
    ++values;
    if (!tones) continue;
    state.stretchSum += power;
    state.stretchPeak = std::max(state.stretchPeak, power);
    ++state.stretchValues;
  }
  std::copy(window + count, window + count + kHistory, window);
  double total = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double x = samples[k] / kFullScale;
    total += x * x;
  }
  // A sine of amplitude A gives |z|^2 = A^2 / 4 in the band and a mean
  // square of A^2 / 2; both as fractions of a full-scale sine's 1/2.
  const double band = values > 0 ? 4 * sum / static_cast<double>(values) : 0;
  const double all = count > 0 ? 2 * total / static_cast<double>(count) : 0;
  const BandPower powers{static_cast<float>(band), static_cast<float>(std::max(0.0, all - band))};
  state.blockPowers.push_back(powers);
  if (!tones || values < 2) return powers;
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
  return powers;
}

void EndInBandStretch(InBandNoiseState& state) {
  const double mean =
      state.stretchValues > 0 ? state.stretchSum / static_cast<double>(state.stretchValues) : 0;
  state.peakOverMean.push_back(mean > 0 ? static_cast<float>(state.stretchPeak / mean) : 0.0f);
  state.stretchSum = state.stretchPeak = 0;
  state.stretchValues = 0;
}
