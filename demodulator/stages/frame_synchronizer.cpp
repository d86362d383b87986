#include "demodulator/stages/frame_synchronizer.h"

const std::int32_t kSyncWord[kSyncWordBits] = {
    0, 1, 1, 1, 1, 1, 1, 0,  // 0x7E
    0, 1, 0, 1, 0, 1, 0, 1,  // 0xAA
    0, 1, 0, 0, 1, 0, 0, 1,  // 0x92
};

namespace {

constexpr std::uint32_t kEndRun = 6;
constexpr std::uint32_t kSyncBytes = 3;

// Whether the 24 bits whose newest has age `newestAge` are the sync word.
bool SyncWordAt(const BitRing& ring, int newestAge) {
  for (int i = 0; i < kSyncWordBits; ++i) {
    const int age = newestAge + kSyncWordBits - 1 - i;
    if (BitAt(ring, static_cast<std::uint32_t>(age)) != kSyncWord[i]) return false;
  }
  return true;
}

void Search(FrameSynchronizerState& state, int newBits, const BitRing& ring) {
  // Windows in the order their last bits arrived; a shifted sync word never
  // agrees with itself, so at most one can match.
  for (int newestAge = newBits - 1; newestAge >= 0; --newestAge) {
    if (SyncWordAt(ring, newestAge)) {
      state.inFrame = 1;
      state.pendingAge = newestAge + kSyncWordBits - 1;
      state.bytesSinceSync = 0;
      return;
    }
  }
}

void TakeBytes(FrameSynchronizerState& state, int newBits, const BitRing& ring, ByteSink& sink) {
  state.pendingAge += newBits;
  while (state.pendingAge >= 7) {
    std::uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) {
      const std::int32_t bit = BitAt(ring, static_cast<std::uint32_t>(state.pendingAge - i));
      byte |= static_cast<std::uint8_t>((bit & 1) << i);
      if (bit == 0) {
        state.runOfOnes = 0;
      } else if (++state.runOfOnes >= kEndRun && state.bytesSinceSync >= kSyncBytes) {
        // The byte is still completed and written; the search starts with
        // the next call.
        state.inFrame = 0;
      }
    }
    ++state.bytesSinceSync;
    sink.Put(byte);
    state.pendingAge -= 8;
  }
}

}  // namespace

void FrameSynchronizer(FrameSynchronizerState& state, int newBits, const BitRing& ring,
                       ByteSink& sink) {
  if (state.inFrame) {
    TakeBytes(state, newBits, ring, sink);
  } else if (newBits > 0) {
    Search(state, newBits, ring);
  }
}
