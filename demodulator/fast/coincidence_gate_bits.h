#pragma once

#include <cstddef>

#include "demodulator/fast/block_mask.h"
#include "demodulator/stages/coincidence_gate.h"

// Gate output as CoincidenceGate writes it, for 0/1 input.
void CoincidenceGateBits(CoincidenceGateState& state, const BlockMask& held, std::size_t count,
                         BlockMask& gate);
