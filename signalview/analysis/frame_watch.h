#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "signalview/analysis/stage_trace.h"

// A frame is confident when every bit of it, from the sync word's first to
// the END byte's last, was decided with the low-pass filter's level at
// least this far from the slicing level 300. The frame format has no
// checksum; this takes its place. Found on tonegen's frames, clean and in
// white noise from 6 to 40 dB, nine seeds: of the frames that noise gave
// wrong bytes, 1 in 100 kept its least margin at 120 or more (121 the
// highest), while of the right frames at 18 dB and more 99 % did (at 16 dB
// 90 %, at 12 dB 20 %). Wrong bytes from a slip of the bit clock can come
// with any margin: no level shows them.
constexpr std::int32_t kConfidentMargin = 120;

// Follows the frames of a run through the Demodulator's stages, block by
// block, for where each begins and the least margin of its bits. The
// blocks inside a frame, and those that hold its sync word, are traced
// again sample by sample.
class FrameWatch {
 public:
  FrameWatch() : recent_(kRecentBlocks) {}

  // Before a block goes through the stages: the state before it.
  void Before(const TraceStart& start, const std::int32_t* samples, std::size_t count);

  struct Change {
    bool opened = false;
    std::int64_t firstBitSample = 0;  // opened: the sync word's first sampling instant
    bool ended = false;
    std::int32_t leastMargin = 0;  // ended: of all the frame's bits
  };
  // After it: the state now, the bits taken so far, and (for a frame that
  // ended) how many bytes it wrote, the sync word's with them. `trace`, if given,
  // gets the block's trace when one was made.
  Change After(const DemodulatorState& state, std::int64_t bits, std::size_t frameBytes,
               const StageTrace** trace = nullptr);

 private:
  static constexpr std::size_t kRecentBlocks = 8;
  struct Block {
    TraceStart start;
    std::vector<std::int32_t> samples;
  };
  // The least margin of the bits of the newest block from index `from`
  // up to but not including `to`.
  std::int32_t LeastIn(const StageTrace& trace, std::int64_t from, std::int64_t to) const;

  std::vector<Block> recent_;
  std::size_t blocks_ = 0;
  StageTrace newest_;
  std::int64_t firstBit_ = 0;
  std::int32_t least_ = std::numeric_limits<std::int32_t>::max();
};
