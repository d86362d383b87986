#pragma once

#include <cstddef>
#include <cstdint>

// The front end's second stage; input and output may be the same block.

struct PulseStretcherState {
  std::int32_t holdRemaining;  // 0 to 14
};

constexpr std::int32_t kPulseHold = 15;

// Holds every mark (any non-zero input) for 15 samples: its own and 14 more.
void PulseStretcher(PulseStretcherState& state, const std::int32_t* input, std::int32_t* output,
                    std::size_t count);
