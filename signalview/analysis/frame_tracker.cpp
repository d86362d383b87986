#include "signalview/analysis/frame_tracker.h"

#include <algorithm>

FrameTracker::FrameTracker() : recent_(kRecentBlocks) {}

const TraceStart& FrameTracker::Keep(const DemodulatorState& state, const std::int32_t* samples,
                                     std::size_t count, std::int64_t firstSample) {
  blockNumber_ = kept_++;
  RecentBlock& slot = recent_[blockNumber_ % kRecentBlocks];
  slot.start = TraceStart{state, firstSample, bits_};
  std::copy_n(samples, count, slot.samples);
  slot.count = count;
  return slot.start;
}

// The sampling instant of bit `bitIndex`, which the block kept last or one
// of the blocks before it took: that block alone is traced again.
std::int64_t FrameTracker::BitInstant(std::int64_t bitIndex) const {
  const std::size_t available = std::min(kept_, kRecentBlocks);
  std::size_t back = 0;
  while (back + 1 < available &&
         recent_[(blockNumber_ - back) % kRecentBlocks].start.bitsBefore > bitIndex) {
    ++back;
  }
  const RecentBlock& block = recent_[(blockNumber_ - back) % kRecentBlocks];
  const StageTrace trace = TraceStretch(block.start, block.samples, block.count);
  for (const TracedBit& bit : trace.bits) {
    if (bit.index == bitIndex) return bit.sample;
  }
  return trace.firstSample;  // not reached: the block took the bit
}

void FrameTracker::Process(DemodulatorState& state, std::vector<Frame>& frames) {
  const RecentBlock& block = recent_[blockNumber_ % kRecentBlocks];
  const bool wasInFrame = state.frameSynchronizer.inFrame != 0;
  const std::uint32_t indexBefore = state.bitRing.writeIndex;
  ByteCollector written;
  ProcessBlock(state, block.samples, block.count, written);
  newBits_ = indexBefore - state.bitRing.writeIndex;
  bits_ += newBits_;

  frameEnded_ = false;
  if (frameOpen_) {
    std::vector<std::uint8_t>& bytes = frames.back().bytes;
    bytes.insert(bytes.end(), written.bytes.begin(), written.bytes.end());
  }
  const bool inFrame = state.frameSynchronizer.inFrame != 0;
  if (wasInFrame && !inFrame) {
    frames.back().ended = true;
    frameOpen_ = false;
    frameEnded_ = true;
  } else if (!wasInFrame && inFrame) {
    const std::int64_t firstBit = bits_ - 1 - state.frameSynchronizer.pendingAge;
    frames.push_back(Frame{BitInstant(firstBit), {}, false});
    frameOpen_ = true;
  }
}
