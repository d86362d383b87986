#pragma once

#include <cstddef>
#include <cstdint>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/front_end.h"

// The front end over a block at a time, one bit per sample. Each stage gives
// the same values and leaves the same state as its sample-by-sample form, so
// the two can take turns from block to block.

// Marks as ZeroCrossingDetector writes them, for up to one block of samples.
void ZeroCrossingMasks(ZeroCrossingState& state, const std::int32_t* samples, std::size_t count,
                       BlockMask& marks);

// Held marks as PulseStretcher writes them.
void PulseStretcherMasks(PulseStretcherState& state, const BlockMask& marks, std::size_t count,
                         BlockMask& held);

// Gate output as CoincidenceGate writes it, for 0/1 input.
void CoincidenceGateMasks(CoincidenceGateState& state, const BlockMask& held, std::size_t count,
                          BlockMask& gate);
