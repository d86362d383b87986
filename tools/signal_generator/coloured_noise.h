#pragma once

#include <cstdint>

#include "tools/signal_generator/gaussian_noise.h"

enum class NoiseColour {
  kWhite,
  kPink,  // power falling by 3 dB an octave
  kBand,  // white noise through a receiver's audio band, 300 to 3000 Hz
};

// Gaussian noise of unit power in the given colour: seeded white noise
// through a fixed filter, scaled by the filter's own power gain.
class ColouredNoise {
 public:
  ColouredNoise(NoiseColour colour, double sampleRate, std::uint32_t seed);

  double Next();

 private:
  // A second-order section, direct form I.
  struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Filter(double x);
  };

  double Filter(double white);

  NoiseColour colour_;
  GaussianNoise white_;
  double pink_[7] = {};  // the states of the pinking filter's poles
  Biquad highPass_{};
  Biquad lowPass_{};
  double scale_ = 1.0;  // to unit power
};
