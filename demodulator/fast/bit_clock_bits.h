#pragma once

#include <cstddef>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/bit_clock.h"

// The bit clock over a block of decisions given as bits: the same bits and
// state as BitClock, found a period at a time instead of a sample at a time.
int BitClockBits(BitClockState& state, const BlockMask& decisions, std::size_t count,
                 BitRing& ring);
