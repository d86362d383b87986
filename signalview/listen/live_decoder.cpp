#include "signalview/listen/live_decoder.h"

#include <algorithm>

void LiveDecoder::ProcessPending() {
  tracker_.Keep(state_, pending_, pendingCount_, processed_);
  tracker_.Process(state_, frames_);
  processed_ += static_cast<std::int64_t>(pendingCount_);
  pendingCount_ = 0;
  if (tracker_.frameEnded()) {
    out_(frames_.back());
    frames_.clear();
  }
}

void LiveDecoder::Add(const std::int32_t* samples, std::size_t count) {
  taken_ += static_cast<std::int64_t>(count);
  while (count > 0) {
    const std::size_t n = std::min(count, kBlockSamples - pendingCount_);
    std::copy_n(samples, n, pending_ + pendingCount_);
    pendingCount_ += n;
    samples += n;
    count -= n;
    if (pendingCount_ == kBlockSamples) ProcessPending();
  }
}

void LiveDecoder::Finish() {
  if (pendingCount_ > 0) ProcessPending();
  if (tracker_.frameOpen()) out_(frames_.back());
  frames_.clear();
}
