#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
#include "signalview/analysis/stage_trace.h"

struct Frame {
  std::int64_t startSample;         // sampling instant of the sync word's first bit
  std::vector<std::uint8_t> bytes;  // as the demodulator writes them
  bool ended;                       // false: cut off by the end of the input
  // Every bit decided with the filter level well clear of the slicing
  // level: the frame format has no checksum, so this takes its place.
  bool confident = true;
};

// Runs the Demodulator's stages block by block, as its block loop does, and
// follows the frames they find: the sync word's first bit traced back to
// its sampling instant, the bytes as they are written, and whether END
// closed the frame. The whole-recording pass and listening share it.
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
  };

  std::int64_t BitInstant(std::int64_t bitIndex) const;

  std::vector<RecentBlock> recent_;
  std::size_t blockNumber_ = 0;  // of the block kept last
  std::size_t kept_ = 0;         // blocks kept so far
  std::int64_t bits_ = 0;
  std::uint32_t newBits_ = 0;
  bool frameEnded_ = false;
  bool frameOpen_ = false;  // the last frame still takes bytes
};
