#include "signalview/analysis/frame_watch.h"

#include <algorithm>
#include <cstdlib>

#include "demodulator/stages/slicer.h"

void FrameWatch::Before(const TraceStart& start, const std::int32_t* samples, std::size_t count) {
  Block& block = recent_[blocks_++ % kRecentBlocks];
  block.start = start;
  block.samples.assign(samples, samples + count);
}

std::int32_t FrameWatch::LeastIn(const StageTrace& trace, std::int64_t from,
                                 std::int64_t to) const {
  std::int32_t least = std::numeric_limits<std::int32_t>::max();
  for (const TracedBit& bit : trace.bits) {
    if (bit.index < from || bit.index >= to) continue;
    const std::int32_t level =
        trace.levels[static_cast<std::size_t>(bit.sample - trace.firstSample)];
    least = std::min(least, std::abs(level - kSlicingLevel));
  }
  return least;
}

FrameWatch::Change FrameWatch::After(const DemodulatorState& state, std::int64_t bits,
                                     std::size_t frameBytes, const StageTrace** trace) {
  Change change;
  const Block& block = recent_[(blocks_ - 1) % kRecentBlocks];
  const bool wasInFrame = block.start.state.frameSynchronizer.inFrame != 0;
  const bool inFrame = state.frameSynchronizer.inFrame != 0;
  if (!wasInFrame && !inFrame) return change;
  constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();
  if (!wasInFrame) {
    // The sync word's bits came in this block and maybe the ones before.
    firstBit_ = bits - 1 - state.frameSynchronizer.pendingAge;
    least_ = std::numeric_limits<std::int32_t>::max();
    const std::size_t available = std::min(blocks_, kRecentBlocks);
    std::size_t back = 0;
    while (back + 1 < available &&
           recent_[(blocks_ - 1 - back) % kRecentBlocks].start.bitsBefore > firstBit_) {
      ++back;
    }
    change.opened = true;
    for (std::size_t b = back + 1; b-- > 0;) {
      const Block& earlier = recent_[(blocks_ - 1 - b) % kRecentBlocks];
      newest_ = TraceStretch(earlier.start, earlier.samples.data(), earlier.samples.size());
      least_ = std::min(least_, LeastIn(newest_, firstBit_, kAll));
      if (b == back) {
        change.firstBitSample = newest_.firstSample;
        for (const TracedBit& bit : newest_.bits) {
          if (bit.index == firstBit_) change.firstBitSample = bit.sample;
        }
      }
    }
  } else {
    newest_ = TraceStretch(block.start, block.samples.data(), block.samples.size());
    const std::int64_t end =
        inFrame ? kAll : firstBit_ + 8 * static_cast<std::int64_t>(frameBytes);
    least_ = std::min(least_, LeastIn(newest_, firstBit_, end));
    if (!inFrame) {
      change.ended = true;
      change.leastMargin = least_;
    }
  }
  if (trace) *trace = &newest_;
  return change;
}
