#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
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

struct Frame {
  std::int64_t startSample;         // sampling instant of the sync word's first bit
  std::vector<std::uint8_t> bytes;  // as the demodulator writes them
  bool ended;                       // false: cut off by the end of the input
  // Every bit decided with the filter level well clear of the slicing
  // level (kConfidentMargin): the frame format has no checksum, so this
  // takes its place. Not for a frame still open or cut off by the end.
  bool confident = true;
  std::int32_t leastMargin = 0;  // of its bits so far, |filter level - 300|
};

// The frames as a user trusts them: those that end in END, confident or
// doubtful, and those cut off by the end.
struct FrameTally {
  std::size_t confident = 0;
  std::size_t doubtful = 0;
  std::size_t cut = 0;
};
FrameTally TallyFrames(const std::vector<Frame>& frames);

// Runs the Demodulator's stages block by block, as its block loop does, and
// follows the frames they find: the sync word's first bit traced back to
// its sampling instant, the bytes as they are written, whether END closed
// the frame, and the least margin of its bits, from the levels at the
// sampling instants that the stages report. The whole-recording pass,
// listening and the repair's runs share it.
class FrameTracker {
 public:
  FrameTracker();

  // Keeps the next block (at most one, beginning at `firstSample`) and the
  // state before it; the start returned is what a trace of the block
  // begins from, valid until the next Keep.
  const TraceStart& Keep(const DemodulatorState& state, const std::int32_t* samples,
                         std::size_t count, std::int64_t firstSample);

  // Runs the stages over the block kept last. A frame begun goes to the
  // back of `frames`, and takes the bytes written until its END.
  void Process(DemodulatorState& state, std::vector<Frame>& frames);

  std::int64_t bits() const { return bits_; }
  // What the block processed last did: the bits it took, and whether it
  // ended the frame at the back of the list.
  std::uint32_t newBits() const { return newBits_; }
  bool frameEnded() const { return frameEnded_; }
  bool frameOpen() const { return frameOpen_; }

 private:
  // The last blocks, kept so that the bits of a sync word just found can be
  // traced to their sampling instants.
  static constexpr std::size_t kRecentBlocks = 8;
  struct RecentBlock {
    TraceStart start;
    std::int32_t samples[kBlockSamples];
    std::size_t count;
    BlockBits bits;  // where its bits were taken, and the levels there
  };

  // Takes the least margin of the bits of the block kept `back` blocks
  // before the last one, from index `from` up to but not including `to`,
  // into least_.
  void TakeMargins(std::size_t back, std::int64_t from, std::int64_t to);

  std::vector<RecentBlock> recent_;
  std::size_t blockNumber_ = 0;  // of the block kept last
  std::size_t kept_ = 0;         // blocks kept so far
  std::int64_t bits_ = 0;
  std::uint32_t newBits_ = 0;
  bool frameEnded_ = false;
  bool frameOpen_ = false;  // the last frame still takes bytes
  std::int64_t firstBit_ = 0;  // of the last frame
  std::int32_t least_ = 0;     // the least margin of its bits so far
};
