#include "signalview/repair/click_remover_step.h"

#include <algorithm>
#include <cmath>

void ClickRemoverStep::Scan(bool last) {
  const std::int64_t size = static_cast<std::int64_t>(pending_.size());
  // Each position needs the sample after it; the last one of the recording
  // has none and passes as it is.
  const std::int64_t end = size - 1;
  constexpr std::int64_t kGuard = ClickDetector::kGuard;
  for (std::int64_t i = scanned_; i < end; ++i) {
    const float x = pending_[static_cast<std::size_t>(i)];
    const float before = i > 0 ? pending_[static_cast<std::size_t>(i - 1)] : lastGood_;
    const float after = pending_[static_cast<std::size_t>(i + 1)];
    switch (detector_.Judge(before, x, after)) {
      case ClickDetector::Verdict::kUsual:
        break;
      case ClickDetector::Verdict::kClick:
        if (i - kGuard >= markUntil_) runStart_ = std::max<std::int64_t>(0, i - kGuard);
        markUntil_ = i + kGuard + 1;
        std::fill(click_.begin() + std::max<std::int64_t>(0, i - kGuard),
                  click_.begin() + std::min(size, markUntil_), true);
        break;
      case ClickDetector::Verdict::kNoClick:
        std::fill(click_.begin() + runStart_, click_.begin() + std::min(size, markUntil_), false);
        markUntil_ = 0;
        break;
    }
  }
  scanned_ = std::max(scanned_, last ? size : end);
}

void ClickRemoverStep::Emit(std::vector<float>& block, float x) {
  block.push_back(x);
  history_.push_back(x);
  if (history_.size() > 2 * kFitSamples) {
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(kFitSamples));
  }
}

// A sine obeys x[n] = c x[n-1] - x[n-2] with c = 2 cos(w): c is fitted over
// the samples before, the tone continued forward from them and backward
// from the two good samples after, and the two faded into each other.
void ClickRemoverStep::Bridge(std::vector<float>& block, std::int64_t from, std::int64_t end) {
  const std::size_t size = pending_.size();
  const std::size_t fit = std::min(history_.size(), kFitSamples);
  double numerator = 0;
  double denominator = 0;
  for (std::size_t k = history_.size() - fit + 2; k < history_.size(); ++k) {
    numerator += (static_cast<double>(history_[k]) + history_[k - 2]) * history_[k - 1];
    denominator += static_cast<double>(history_[k - 1]) * history_[k - 1];
  }
  const bool tone = fit >= 3 && denominator > 0 && static_cast<std::size_t>(end) + 1 < size;
  const double c = tone ? std::clamp(numerator / denominator, -2.0, 2.0) : 0.0;
  const std::int64_t length = end - from;
  std::vector<double> forward(static_cast<std::size_t>(length));
  std::vector<double> backward(static_cast<std::size_t>(length));
  if (tone) {
    double p1 = history_.back();
    double p2 = history_[history_.size() - 2];
    for (double& x : forward) {
      x = c * p1 - p2;
      p2 = p1;
      p1 = x;
    }
    double q1 = pending_[static_cast<std::size_t>(end)];
    double q2 = pending_[static_cast<std::size_t>(end) + 1];
    for (std::size_t k = backward.size(); k-- > 0;) {
      backward[k] = c * q1 - q2;
      q2 = q1;
      q1 = backward[k];
    }
  } else {
    // Too little to fit a tone: the straight line between the good samples.
    const double next = static_cast<std::size_t>(end) < size ? pending_[static_cast<std::size_t>(end)] : lastGood_;
    for (std::size_t k = 0; k < forward.size(); ++k) {
      forward[k] = backward[k] =
          lastGood_ + (next - lastGood_) * static_cast<double>(k + 1) / static_cast<double>(length + 1);
    }
  }
  for (std::size_t k = 0; k < forward.size(); ++k) {
    const double w = static_cast<double>(k + 1) / static_cast<double>(length + 1);
    Emit(block, static_cast<float>((1 - w) * forward[k] + w * backward[k]));
  }
}

void ClickRemoverStep::GiveOut(std::vector<float>& block, bool last) {
  const std::int64_t size = static_cast<std::int64_t>(pending_.size());
  // A sample's mark is final once the positions a guard after it are
  // judged, and the marks of a click that is still going on may yet go.
  std::int64_t ready = last ? size : std::max<std::int64_t>(0, scanned_ - ClickDetector::kGuard);
  if (!last && markUntil_ + ClickDetector::kGuard >= scanned_) ready = std::min(ready, runStart_);
  block.clear();
  std::int64_t at = 0;
  while (at < ready) {
    if (!click_[static_cast<std::size_t>(at)]) {
      lastGood_ = pending_[static_cast<std::size_t>(at)];
      Emit(block, lastGood_);
      ++at;
      continue;
    }
    std::int64_t end = at;
    while (end < size && click_[static_cast<std::size_t>(end)]) ++end;
    // The two good samples after it must be known and final.
    if (end + 1 >= ready && !last) break;
    Bridge(block, at, end);
    at = end;
  }
  pending_.erase(pending_.begin(), pending_.begin() + at);
  click_.erase(click_.begin(), click_.begin() + at);
  scanned_ -= at;
  markUntil_ = std::max<std::int64_t>(0, markUntil_ - at);
  runStart_ = std::max<std::int64_t>(0, runStart_ - at);
}

void ClickRemoverStep::Process(std::vector<float>& block, bool last) {
  pending_.insert(pending_.end(), block.begin(), block.end());
  const std::int64_t before = static_cast<std::int64_t>(click_.size());
  click_.resize(pending_.size(), false);
  // The guard of a click near the end of the last block reaches into this one.
  std::fill(click_.begin() + before,
            click_.begin() + std::max(before, std::min(markUntil_, static_cast<std::int64_t>(click_.size()))),
            true);
  Scan(last);
  GiveOut(block, last);
}
