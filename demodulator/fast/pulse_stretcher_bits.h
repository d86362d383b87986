#pragma once

#include <cstddef>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/pulse_stretcher.h"

// Held marks as PulseStretcher writes them.
void PulseStretcherBits(PulseStretcherState& state, const BlockMask& marks, std::size_t count,
                        BlockMask& held);
