#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "demodulator/stages/bit_clock.h"
#include "demodulator/stages/byte_sink.h"
#include "demodulator/stages/frame_synchronizer.h"

using Samples = std::vector<std::int32_t>;
using Bytes = std::vector<std::uint8_t>;
using Bits = std::vector<std::int32_t>;

// Equal length and contents; on failure names the first differing position
// instead of printing two long streams.
template <typename T>
::testing::AssertionResult SameSequence(const std::vector<T>& expected,
                                        const std::vector<T>& actual) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure()
           << "lengths differ: " << expected.size() << " vs " << actual.size();
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != actual[i]) {
      return ::testing::AssertionFailure()
             << "first difference at " << i << ": " << +expected[i] << " vs " << +actual[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Runs a stage of the form stage(state, input, output, count) over the whole
// stream in one call, from a fresh state.
template <typename State, typename Stage>
Samples RunInOneCall(Stage stage, const Samples& input) {
  State state{};
  Samples output(input.size());
  stage(state, input.data(), output.data(), input.size());
  return output;
}

// The bits of the bytes in the order they are sent: first byte first, each
// byte least significant bit first.
inline Bits BitsOf(std::initializer_list<std::uint8_t> bytes) {
  Bits bits;
  for (const std::uint8_t byte : bytes) {
    for (int i = 0; i < 8; ++i) bits.push_back((byte >> i) & 1);
  }
  return bits;
}

inline Bits Concat(std::initializer_list<Bits> parts) {
  Bits all;
  for (const Bits& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Feeds the bit stream to a fresh frame synchroniser as the bit clock would:
// groupSizes[i % size] bits are pushed into the ring before the i-th call
// (each at most 7). Returns the bytes written.
inline Bytes SynchronizeBits(const Bits& bits, const std::vector<int>& groupSizes) {
  BitRing ring{};
  FrameSynchronizerState state{};
  ByteCollector sink;
  std::size_t next = 0;
  for (std::size_t call = 0; next < bits.size(); ++call) {
    int group = groupSizes[call % groupSizes.size()];
    if (static_cast<std::size_t>(group) > bits.size() - next) {
      group = static_cast<int>(bits.size() - next);
    }
    for (int i = 0; i < group; ++i) PushBit(ring, bits[next++]);
    FrameSynchronizer(state, group, ring, sink);
  }
  return sink.bytes;
}
