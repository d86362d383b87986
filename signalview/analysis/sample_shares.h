#pragma once

#include <cstddef>
#include <cstdint>

// Counts of samples that the zero-crossing detector treats specially:
// samples of exactly 0, after which a rise is never marked, and samples at
// full scale (within the last step of 8-bit audio), where a clipped
// recording sits.
constexpr std::int32_t kFullScaleLevel = 2147483647 - 16777215;  // 2^31 - 2^24

struct SampleSharesState {
  std::uint64_t samples = 0;
  std::uint64_t zeros = 0;
  std::uint64_t fullScale = 0;
  std::uint64_t rises = 0;             // from a negative sample to a positive one
  std::uint64_t risesThroughZero = 0;  // with exact zeros between, unmarked
  std::int32_t lastSign = 0;           // of the newest sample other than 0
  bool zeroSinceSign = false;
};

void CountSampleShares(SampleSharesState& state, const std::int32_t* samples, std::size_t count);
