#pragma once

#include <cmath>
#include <cstdint>

// The steps work in full-scale units; the Demodulator reads signed 32-bit
// samples. The smallest sample that is not 0 survives both ways.
constexpr float kSmallestSample = 1.0f / 2147483648.0f;

inline float FromSample32(std::int32_t sample) {
  return static_cast<float>(static_cast<double>(sample) / 2147483648.0);
}

// Rounds and clips; a value that is not 0 never becomes 0, so the signs the
// detector sees are the signs the steps made.
inline std::int32_t ToSample32(float value) {
  const double scaled = static_cast<double>(value) * 2147483648.0;
  if (std::isnan(scaled)) return 0;
  if (scaled >= 2147483647.0) return INT32_MAX;
  if (scaled <= -2147483647.0) return -INT32_MAX;
  const auto rounded = static_cast<std::int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  if (rounded == 0 && value != 0.0f) return value > 0 ? 1 : -1;
  return rounded;
}
