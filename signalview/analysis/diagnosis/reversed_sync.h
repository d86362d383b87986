#pragma once

#include <cstdint>

// Looks for the sync word read backwards in the bit clock's bits, as it
// arrives when the recording plays in reverse: the tones are the same, so
// every bit keeps its value and only the order of the bits turns round.
struct ReversedSyncState {
  std::uint32_t window = 0;  // the newest 24 bits, the newest in bit 0
  std::uint64_t bits = 0;
  std::uint64_t found = 0;
};

void SearchReversedSync(ReversedSyncState& state, std::int32_t bit);
