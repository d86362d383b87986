#pragma once

#include <cstddef>
#include <cstdint>

// The front end's third stage; input and output may be the same block.

// The gate's recent inputs; history[(next - j) & 15] is the input j samples
// before the current one. Only the last 13 are ever read.
struct CoincidenceGateState {
  std::int32_t history[16];
  std::uint32_t next;
};

constexpr std::uint32_t kGateShortDelay = 6;
constexpr std::uint32_t kGateLongDelay = 13;

// Writes 0 where the held signal is set now, 6 and 13 samples ago (the three
// inputs ANDed bitwise), and 1 elsewhere.
void CoincidenceGate(CoincidenceGateState& state, const std::int32_t* input, std::int32_t* output,
                     std::size_t count);
