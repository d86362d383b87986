#pragma once

#include <cstdint>

#include "demodulator/stages/bit_clock.h"
#include "demodulator/stages/byte_sink.h"

// Finds the sync word 7E AA 92 in the bit stream, then cuts the stream into
// bytes in step with it (first received bit in bit 0) and hands each byte to
// the sink as soon as its eight bits are there, until a byte from the fourth
// on completes a row of six 1 bits; then it searches again.

constexpr int kSyncWordBits = 24;
extern const std::int32_t kSyncWord[kSyncWordBits];

struct FrameSynchronizerState {
  std::int32_t inFrame;
  std::int32_t pendingAge;  // age of the oldest bit not yet in a byte
  std::uint32_t runOfOnes;
  std::uint32_t bytesSinceSync;
};

// newBits: how many bits the bit clock has just appended (at most 7, so that
// no bit this reads has been overwritten in the ring).
void FrameSynchronizer(FrameSynchronizerState& state, int newBits, const BitRing& ring,
                       ByteSink& sink);
