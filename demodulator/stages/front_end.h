#pragma once

#include <cstddef>
#include <cstdint>

// The zero-crossing front end: three stages that turn raw samples into a
// 0/1 signal which is 0 while zero crossings keep coming at most 15 samples
// apart. Every stage reads input[k] before it writes output[k], so input and
// output may be the same block, and carries its state from call to call, so
// that cutting the stream into calls changes nothing.

struct ZeroCrossingState {
  std::int32_t previousSample;
};

// Marks (1) every sample at which the signal has changed sign: a fall to zero
// or below after a positive sample, or a rise above zero after a negative one.
void ZeroCrossingDetector(ZeroCrossingState& state, const std::int32_t* input, std::int32_t* output,
                          std::size_t count);

struct PulseStretcherState {
  std::int32_t holdRemaining;  // 0 to 14
};

constexpr std::int32_t kPulseHold = 15;

// Holds every mark (any non-zero input) for 15 samples: its own and 14 more.
void PulseStretcher(PulseStretcherState& state, const std::int32_t* input, std::int32_t* output,
                    std::size_t count);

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
