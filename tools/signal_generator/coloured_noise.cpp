#include "tools/signal_generator/coloured_noise.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kButterworthQ = 0.7071067811865476;

}  // namespace

double ColouredNoise::Biquad::Filter(double x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

ColouredNoise::ColouredNoise(NoiseColour colour, double sampleRate, std::uint32_t seed)
    : colour_(colour), white_(seed) {
  if (colour_ == NoiseColour::kWhite) return;
  if (colour_ == NoiseColour::kBand) {
    // Second-order Butterworth sections (the audio EQ cookbook's forms).
    const auto section = [sampleRate](double corner, bool highPass) {
      const double w0 = 2 * kPi * corner / sampleRate;
      const double cosine = std::cos(w0);
      const double alpha = std::sin(w0) / (2 * kButterworthQ);
      const double a0 = 1 + alpha;
      const double edge = (highPass ? 1 + cosine : 1 - cosine) / 2 / a0;
      return Biquad{edge, (highPass ? -2 : 2) * edge, edge, -2 * cosine / a0, (1 - alpha) / a0};
    };
    highPass_ = section(300.0, true);
    lowPass_ = section(3000.0, false);
  }
  // The power gain is the energy of the filter's impulse response; every
  // pole has decayed far below a part in 10^15 after 2^17 samples at any
  // rate up to 384 kHz.
  ColouredNoise probe = *this;
  double energy = 0;
  for (int n = 0; n < (1 << 17); ++n) {
    const double y = probe.Filter(n == 0 ? 1.0 : 0.0);
    energy += y * y;
  }
  scale_ = 1 / std::sqrt(energy);
}

double ColouredNoise::Filter(double white) {
  if (colour_ == NoiseColour::kBand) return lowPass_.Filter(highPass_.Filter(white));
  // Paul Kellett's pinking filter: poles spread so that their sum falls by
  // 3 dB an octave across the audio band.
  double* b = pink_;
  b[0] = 0.99886 * b[0] + white * 0.0555179;
  b[1] = 0.99332 * b[1] + white * 0.0750759;
  b[2] = 0.96900 * b[2] + white * 0.1538520;
  b[3] = 0.86650 * b[3] + white * 0.3104856;
  b[4] = 0.55000 * b[4] + white * 0.5329522;
  b[5] = -0.7616 * b[5] - white * 0.0168980;
  const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
  b[6] = white * 0.115926;
  return pink;
}

double ColouredNoise::Next() {
  const double white = white_.Next();
  if (colour_ == NoiseColour::kWhite) return white;
  return scale_ * Filter(white);
}
