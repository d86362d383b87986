#include "signalview/repair/click_remover_step.h"

#include <algorithm>
#include <cmath>

void ClickRemoverStep::Mark(std::int64_t from, std::int64_t end, bool click) {
  const std::int64_t size = static_cast<std::int64_t>(click_.size());
  from = std::clamp<std::int64_t>(from - first_, 0, size);
  end = std::clamp<std::int64_t>(end - first_, 0, size);
  std::fill(click_.begin() + from, click_.begin() + std::max(from, end), click);
}

void ClickRemoverStep::Scan(bool last) {
  constexpr std::int64_t kGuard = ClickDetector::kGuard;
  const std::int64_t end = first_ + static_cast<std::int64_t>(pending_.size());
  // Each sample needs the one after it; the last of the recording has none
  // and passes as it is.
  for (; scanned_ + 1 < end; ++scanned_) {
    const std::size_t i = static_cast<std::size_t>(scanned_ - first_);
    const float before = i > 0 ? pending_[i - 1] : lastGood_;
    const std::optional<ClickDetector::Run> run =
        detector_.Judge(before, pending_[i], pending_[i + 1]);
    if (detector_.departed()) {
      markUntil_ = scanned_ + kGuard + 1;
      Mark(scanned_ - kGuard, markUntil_, true);
    }
    if (run && !run->click) {
      Mark(run->start, run->end, false);
      if (markUntil_ <= run->end) markUntil_ = 0;
    }
  }
  if (last) scanned_ = end;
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
void ClickRemoverStep::Bridge(std::vector<float>& block, std::size_t from, std::size_t end) {
  const std::size_t fit = std::min(history_.size(), kFitSamples);
  double numerator = 0;
  double denominator = 0;
  for (std::size_t k = history_.size() - fit + 2; k < history_.size(); ++k) {
    numerator += (static_cast<double>(history_[k]) + history_[k - 2]) * history_[k - 1];
    denominator += static_cast<double>(history_[k - 1]) * history_[k - 1];
  }
  const bool tone = fit >= 3 && denominator > 0 && end + 1 < pending_.size();
  const double c = tone ? std::clamp(numerator / denominator, -2.0, 2.0) : 0.0;
  const std::size_t length = end - from;
  std::vector<double> forward(length);
  std::vector<double> backward(length);
  if (tone) {
    double p1 = history_.back();
    double p2 = history_[history_.size() - 2];
    for (double& x : forward) {
      x = c * p1 - p2;
      p2 = p1;
      p1 = x;
    }
    double q1 = pending_[end];
    double q2 = pending_[end + 1];
    for (std::size_t k = length; k-- > 0;) {
      backward[k] = c * q1 - q2;
      q2 = q1;
      q1 = backward[k];
    }
  } else {
    // Too little to fit a tone: the straight line between the good samples.
    const double next = end < pending_.size() ? pending_[end] : lastGood_;
    for (std::size_t k = 0; k < length; ++k) {
      forward[k] = backward[k] = lastGood_ + (next - lastGood_) * static_cast<double>(k + 1) /
                                                 static_cast<double>(length + 1);
    }
  }
  // The continued tone stays within the good samples' own swing: a fit
  // to noise may grow without bound.
  double swing = std::fabs(lastGood_);
  for (const float x : history_) swing = std::max(swing, static_cast<double>(std::fabs(x)));
  for (std::size_t k = end; k < std::min(end + 2, pending_.size()); ++k) {
    swing = std::max(swing, static_cast<double>(std::fabs(pending_[k])));
  }
  for (std::size_t k = 0; k < length; ++k) {
    const double w = static_cast<double>(k + 1) / static_cast<double>(length + 1);
    Emit(block,
         static_cast<float>(std::clamp((1 - w) * forward[k] + w * backward[k], -swing, swing)));
  }
}

void ClickRemoverStep::GiveOut(std::vector<float>& block, bool last) {
  const std::size_t size = pending_.size();
  // A sample's mark is final once the samples a guard after it are judged
  // and no run that may take it back is unsettled.
  std::int64_t readyAt = last ? first_ + static_cast<std::int64_t>(size)
                              : std::max(first_, scanned_ - ClickDetector::kGuard);
  const std::int64_t unsettled = detector_.unsettledFrom();
  if (!last && unsettled >= 0) readyAt = std::min(readyAt, std::max(first_, unsettled));
  const std::size_t ready = static_cast<std::size_t>(readyAt - first_);
  block.clear();
  std::size_t at = 0;
  while (at < ready) {
    if (!click_[at]) {
      lastGood_ = pending_[at];
      Emit(block, lastGood_);
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < size && click_[end]) ++end;
    // The two good samples after it must be known and final.
    if (end + 1 >= ready && !last) break;
    Bridge(block, at, end);
    at = end;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
  click_.erase(click_.begin(), click_.begin() + static_cast<std::ptrdiff_t>(at));
  first_ += static_cast<std::int64_t>(at);
}

void ClickRemoverStep::Process(std::vector<float>& block, bool last) {
  pending_.insert(pending_.end(), block.begin(), block.end());
  const std::int64_t before = first_ + static_cast<std::int64_t>(click_.size());
  click_.resize(pending_.size(), false);
  // The guard of a departure near the end of the last block reaches into
  // this one.
  Mark(before, markUntil_, true);
  Scan(last);
  GiveOut(block, last);
}
