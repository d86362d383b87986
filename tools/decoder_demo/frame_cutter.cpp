#include "tools/decoder_demo/frame_cutter.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint8_t kSyncWord[] = {0x7E, 0xAA, 0x92};

}  // namespace

std::vector<FrameSpan> CutFrames(const std::vector<std::uint8_t>& data) {
  std::vector<FrameSpan> frames;
  auto start = std::search(data.begin(), data.end(), std::begin(kSyncWord), std::end(kSyncWord));
  while (start != data.end()) {
    const auto next = std::search(start + std::size(kSyncWord), data.end(), std::begin(kSyncWord),
                                  std::end(kSyncWord));
    frames.push_back(
        {static_cast<std::size_t>(start - data.begin()), static_cast<std::size_t>(next - start)});
    start = next;
  }
  return frames;
}
