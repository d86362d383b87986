#pragma once

#include <cstddef>
#include <cstdint>

// The first of the front end's three stages, which together turn raw
// samples into a 0/1 signal that is 0 while zero crossings keep coming at
// most 15 samples apart. Each of them reads input[k] before it writes
// output[k], so input and output may be the same block, and carries its
// state from call to call, so that cutting the stream into calls changes
// nothing.

struct ZeroCrossingState {
  std::int32_t previousSample;
};

// Marks (1) every sample at which the signal has changed sign: a fall to zero
// or below after a positive sample, or a rise above zero after a negative one.
void ZeroCrossingDetector(ZeroCrossingState& state, const std::int32_t* input, std::int32_t* output,
                          std::size_t count);
