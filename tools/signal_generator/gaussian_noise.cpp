#include "tools/signal_generator/gaussian_noise.h"

#include <cmath>

double GaussianNoise::Uniform() {
  // 2^32 equally spaced points strictly inside (-1, 1).
  return (static_cast<double>(random_()) + 0.5) / 2147483648.0 - 1.0;
}

double GaussianNoise::Next() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  double u = 0.0;
  double v = 0.0;
  double radiusSquared = 0.0;
  do {
    u = Uniform();
    v = Uniform();
    radiusSquared = u * u + v * v;
  } while (radiusSquared >= 1.0 || radiusSquared == 0.0);
  const double scale = std::sqrt(-2.0 * std::log(radiusSquared) / radiusSquared);
  spare_ = v * scale;
  hasSpare_ = true;
  return u * scale;
}
