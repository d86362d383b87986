#include "signalview/analysis/diagnosis/reversed_sync.h"

#include "demodulator/stages/frame_synchronizer.h"

namespace {

constexpr std::uint32_t kWindowMask = (1u << kSyncWordBits) - 1;

// The sync word's last bit arrives first, so it ends up oldest in the
// window: the first bit of the word is the newest.
std::uint32_t ReversedSyncWindow() {
  std::uint32_t window = 0;
  for (int k = kSyncWordBits - 1; k >= 0; --k) {
    window = window << 1 | static_cast<std::uint32_t>(kSyncWord[k]);
  }
  return window;
}

}  // namespace

void SearchReversedSync(ReversedSyncState& state, std::int32_t bit) {
  static const std::uint32_t reversed = ReversedSyncWindow();
  state.window = (state.window << 1 | static_cast<std::uint32_t>(bit & 1)) & kWindowMask;
  if (++state.bits >= kSyncWordBits && state.window == reversed) ++state.found;
}
