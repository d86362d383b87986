#include "signalview/analysis/raw_layout.h"

namespace {

void Add(RawLayoutState& state, std::size_t layout, double x) {
  state.sum[layout] += x;
  state.squares[layout] += x * x;
  state.products[layout] += x * state.previous[layout];
  state.previous[layout] = x;
  ++state.values[layout];
}

std::uint32_t SwapBytes(std::uint32_t w) {
  return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

double Signed16(std::uint32_t w) {
  return static_cast<double>(static_cast<std::int16_t>(w & 0xFFFFu));
}

}  // namespace

void MeasureRawLayouts(RawLayoutState& state, const std::int32_t* samples, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t w = static_cast<std::uint32_t>(samples[k]);
    const std::uint32_t swapped = SwapBytes(w);
    Add(state, 0, static_cast<double>(samples[k]));
    Add(state, 1, Signed16(w));
    Add(state, 1, Signed16(w >> 16));
    Add(state, 2, static_cast<double>(static_cast<std::int32_t>(swapped)));
    Add(state, 3, Signed16(swapped >> 16));  // the first two bytes, high byte first
    Add(state, 3, Signed16(swapped));
  }
}

double RawLayoutCorrelation(const RawLayoutState& state, std::size_t layout) {
  const double n = state.values[layout];
  if (n < 2) return 0;
  const double mean = state.sum[layout] / n;
  const double variance = state.squares[layout] - n * mean * mean;
  if (variance <= 0) return 0;
  return (state.products[layout] - n * mean * mean) / variance;
}
