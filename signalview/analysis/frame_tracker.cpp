#include "signalview/analysis/frame_tracker.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "demodulator/stages/slicer.h"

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

FrameTally TallyFrames(const std::vector<Frame>& frames) {
  FrameTally tally;
  for (const Frame& frame : frames) {
    ++(!frame.ended ? tally.cut : frame.confident ? tally.confident : tally.doubtful);
  }
  return tally;
}

void FrameTracker::TakeMargins(std::size_t back, std::int64_t from, std::int64_t to) {
  const RecentBlock& block = recent_[(blockNumber_ - back) % kRecentBlocks];
  for (std::size_t b = 0; b < block.bits.count; ++b) {
    const std::int64_t index = block.start.bitsBefore + static_cast<std::int64_t>(b);
    if (index < from || index >= to) continue;
    least_ = std::min(least_, std::abs(block.bits.levels[b] - kSlicingLevel));
  }
}

void FrameTracker::Process(DemodulatorState& state, std::vector<Frame>& frames) {
  RecentBlock& block = recent_[blockNumber_ % kRecentBlocks];
  const bool wasInFrame = state.frameSynchronizer.inFrame != 0;
  const std::uint32_t indexBefore = state.bitRing.writeIndex;
  ByteCollector written;
  ProcessBlock(state, block.samples, block.count, written, &block.bits);
  newBits_ = indexBefore - state.bitRing.writeIndex;
  bits_ += newBits_;

  frameEnded_ = false;
  constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
  if (frameOpen_) {
    std::vector<std::uint8_t>& bytes = frames.back().bytes;
    bytes.insert(bytes.end(), written.bytes.begin(), written.bytes.end());
  }
  const bool inFrame = state.frameSynchronizer.inFrame != 0;
  if (wasInFrame && !inFrame) {
    Frame& frame = frames.back();
    // The frame's bits end with its last byte's; later ones in the block
    // are the gap's.
    TakeMargins(0, firstBit_, firstBit_ + 8 * static_cast<std::int64_t>(frame.bytes.size()));
    frame.ended = true;
    frame.leastMargin = least_;
    frame.confident = least_ >= kConfidentMargin;
    frameOpen_ = false;
    frameEnded_ = true;
  } else if (wasInFrame) {
    TakeMargins(0, firstBit_, kAll);
    if (frameOpen_) frames.back().leastMargin = least_;
  } else if (inFrame) {
    // The sync word's bits came in this block and maybe the ones before.
    firstBit_ = bits_ - 1 - state.frameSynchronizer.pendingAge;
    least_ = std::numeric_limits<std::int32_t>::max();
    const std::size_t available = std::min(kept_, kRecentBlocks);
    std::int64_t firstBitSample = block.start.firstSample;
    for (std::size_t back = 0; back < available; ++back) {
      const RecentBlock& earlier = recent_[(blockNumber_ - back) % kRecentBlocks];
      TakeMargins(back, firstBit_, kAll);
      const std::int64_t first = earlier.start.bitsBefore;
      if (firstBit_ >= first && firstBit_ < first + static_cast<std::int64_t>(earlier.bits.count)) {
        firstBitSample = earlier.start.firstSample +
                         static_cast<std::int64_t>(earlier.bits.offsets[firstBit_ - first]);
      }
      if (first <= firstBit_) break;
    }
    frames.push_back(Frame{firstBitSample, {}, false, false, least_});
    frameOpen_ = true;
  }
}
