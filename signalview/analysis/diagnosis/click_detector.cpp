#include "signalview/analysis/diagnosis/click_detector.h"

#include <algorithm>
#include <cmath>

std::int64_t ClickDetector::unsettledFrom() const {
  if (waiting_) return waiting_->start;
  return open_ ? open_->start : -1;
}

ClickDetector::Run ClickDetector::Settle(const OpenRun& run) const {
  const bool standsOut = run.largest > kThreshold * usual_;
  const bool goesOn = run.levelAfter * kLevelChange >= run.levelBefore &&
                      run.levelAfter <= kLevelChange * run.levelBefore;
  return Run{run.start, run.lastDeparture + kGuard + 1, standsOut && goesOn};
}

std::optional<ClickDetector::Run> ClickDetector::JudgeFully(float departure, float level,
                                                            bool departs) {
  const std::int64_t n = next_++;
  std::optional<Run> settled;
  departed_ = departs;
  if (departed_) {
    if (open_ && n - open_->lastDeparture <= 2 * kGuard) {
      open_->lastDeparture = n;
      open_->largest = std::max(open_->largest, departure);
    } else {
      // A new run: the one before it is settled with what came after it
      // so far.
      if (open_) waiting_ = open_;
      if (waiting_) settled = Settle(*waiting_), waiting_.reset();
      open_ = OpenRun{n - kGuard, n, departure, peak_, 0};
    }
    if (n - open_->start > kLongestClick) {
      settled = Run{open_->start, n + kGuard + 1, false};
      open_.reset();
      usual_ = departure;
      departed_ = false;
    }
  } else {
    usual_ +=
        (departure - usual_) * (seen_ < kWarmUp ? 1.0f / static_cast<float>(seen_ + 1) : kFollow);
    ++seen_;
    if (open_ && n - open_->lastDeparture > 2 * kGuard) {
      waiting_ = open_;
      open_.reset();
    }
  }
  if (waiting_ && !settled) {
    waiting_->levelAfter = std::max(waiting_->levelAfter, level);
    if (n >= waiting_->lastDeparture + kGuard + kSettle) {
      settled = Settle(*waiting_);
      waiting_.reset();
    }
  }
  peak_ = std::max(level, peak_ * (1 - kFollow));
  return settled;
}
