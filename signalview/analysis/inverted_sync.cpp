#include "signalview/analysis/inverted_sync.h"

#include "demodulator/stages/frame_synchronizer.h"

namespace {

constexpr std::uint32_t kWindowMask = (1u << kSyncWordBits) - 1;

std::uint32_t InvertedSyncWindow() {
  std::uint32_t window = 0;
  for (const std::int32_t bit : kSyncWord) window = window << 1 | static_cast<std::uint32_t>(!bit);
  return window;
}

}  // namespace

void SearchInvertedSync(InvertedSyncState& state, std::int32_t bit) {
  static const std::uint32_t inverted = InvertedSyncWindow();
  state.window = (state.window << 1 | static_cast<std::uint32_t>(bit & 1)) & kWindowMask;
  if (++state.bits >= kSyncWordBits && state.window == inverted) ++state.found;
}
