#pragma once

#include <cstdint>

// Looks for the sync word with every bit inverted in the bit clock's bits,
// as it arrives when the tones are swapped.
struct InvertedSyncState {
  std::uint32_t window = 0;  // the newest 24 bits, the newest in bit 0
  std::uint64_t bits = 0;
  std::uint64_t found = 0;
};

void SearchInvertedSync(InvertedSyncState& state, std::int32_t bit);
