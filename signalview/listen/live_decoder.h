#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
#include "signalview/analysis/frame_tracker.h"

// The Demodulator's stages over samples as they come: cut into blocks from
// the first sample on, as the Demodulator cuts a file of the same samples,
// so that the frames are the ones it finds there. Each frame is handed on
// in the block that ends it; only the open one is kept, so that listening
// for a day takes no more room than listening for a minute.
class LiveDecoder {
 public:
  using FrameOut = std::function<void(const Frame&)>;

  explicit LiveDecoder(FrameOut out) : out_(std::move(out)) {}

  void Add(const std::int32_t* samples, std::size_t count);

  // The end of the input: the last partial block is processed as far as
  // it goes, and a frame still open is handed on cut off.
  void Finish();

  std::int64_t samplesTaken() const { return taken_; }

 private:
  void ProcessPending();

  FrameOut out_;
  DemodulatorState state_{};
  FrameTracker tracker_;
  std::vector<Frame> frames_;  // the open frame, if any
  std::int32_t pending_[kBlockSamples] = {};
  std::size_t pendingCount_ = 0;
  std::int64_t taken_ = 0;      // samples added
  std::int64_t processed_ = 0;  // samples through the stages
};
