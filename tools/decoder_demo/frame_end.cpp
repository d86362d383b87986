#include "tools/decoder_demo/frame_end.h"

namespace {

constexpr std::size_t kFirstClosingByte = 4;
constexpr unsigned kClosingRun = 6;

}  // namespace

bool FrameIsClosed(const std::uint8_t* frame, std::size_t length) {
  if (length < kFirstClosingByte) return false;
  unsigned runOfOnes = 0;
  bool closedInLastByte = false;
  for (std::size_t i = 0; i < length; ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      if ((frame[i] >> bit) & 1) {
        ++runOfOnes;
        if (runOfOnes >= kClosingRun && i + 1 == length) closedInLastByte = true;
      } else {
        runOfOnes = 0;
      }
    }
  }
  return closedInLastByte;
}
