#pragma once

#include <cstddef>
#include <cstdint>

#include "demodulator/stages/low_pass_filter_state.h"

// A 102-tap linear-phase FIR low-pass (cutoff 1500 Hz at 48 kHz) over the
// gate's 0/1 output, scaled by 1024 and truncated to an integer level for
// the slicer.

constexpr double kFilterScale = 1024.0;

extern const double kFilterCoefficients[kFilterTaps];

// Each output is the sum of h[j] * x[n - j] formed tap by tap for j = 0 to
// 101, each product and each sum rounded to double, times 1024, truncated
// toward zero. input and output may be the same block. Any values are
// accepted; the block loop's faster path for 0/1 input is
// LowPassFilterSlicerBits, and the two may take turns on one state.
void LowPassFilter(LowPassFilterState& state, const std::int32_t* input, std::int32_t* output,
                   std::size_t count);
