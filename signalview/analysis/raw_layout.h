#pragma once

#include <cstddef>
#include <cstdint>

// How smooth the samples are when their bytes are read in other layouts:
// signed 32-bit little-endian (as read), 16-bit little-endian, 32-bit and
// 16-bit big-endian. A recording of tones is smooth from sample to sample
// (the lag-one correlation is near 1) only in the layout it was written in.
constexpr std::size_t kRawLayouts = 4;

struct RawLayoutState {
  double sum[kRawLayouts] = {};
  double squares[kRawLayouts] = {};
  double products[kRawLayouts] = {};  // of each value and the one before it
  double previous[kRawLayouts] = {};
  double values[kRawLayouts] = {};
};

void MeasureRawLayouts(RawLayoutState& state, const std::int32_t* samples, std::size_t count);

// The lag-one correlation in each layout, in the order above.
double RawLayoutCorrelation(const RawLayoutState& state, std::size_t layout);
