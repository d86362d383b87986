#pragma once

#include <cstdint>
#include <random>

// Standard normal values from a seeded Mersenne Twister. The transform is
// our own (Marsaglia's polar method) rather than std::normal_distribution,
// whose algorithm differs between standard libraries: the same seed gives the
// same values with every compiler.
class GaussianNoise {
 public:
  explicit GaussianNoise(std::uint32_t seed) : random_(seed) {}

  double Next();

 private:
  // Uniform in the open interval (-1, 1), exact in double.
  double Uniform();

  std::mt19937 random_;
  bool hasSpare_ = false;  // the polar method yields values in pairs
  double spare_ = 0.0;
};
