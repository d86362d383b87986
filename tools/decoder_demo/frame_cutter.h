#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where one frame lies in the raw beacon data.
struct FrameSpan {
  std::size_t offset;
  std::size_t length;
};

// Cuts the data into frames: each begins at a sync word 7E AA 92 and runs to
// the next one or to the end of the data. Bytes before the first sync word
// belong to no frame and are skipped. The sync word cannot overlap a copy of
// itself, so a plain byte search finds every one.
std::vector<FrameSpan> CutFrames(const std::vector<std::uint8_t>& data);
