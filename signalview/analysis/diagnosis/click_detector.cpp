#include "signalview/analysis/diagnosis/click_detector.h"

#include <cmath>

ClickDetector::Verdict ClickDetector::Judge(float before, float x, float after) {
  const float departure = std::fabs(x - 0.5f * (before + after));
  ++sinceDeparture_;
  if (sinceDeparture_ <= 2 * kGuard) ++run_;
  if (seen_ >= kWarmUp && departure > kThreshold * usual_) {
    if (sinceDeparture_ > 2 * kGuard) run_ = 0;
    sinceDeparture_ = 0;
    if (run_ < kLongestClick) return Verdict::kClick;
    usual_ = departure;
    run_ = 0;
    sinceDeparture_ = kLongestClick;
    return Verdict::kNoClick;
  }
  usual_ += (departure - usual_) * (seen_ < kWarmUp ? 1.0f / static_cast<float>(seen_ + 1) : kFollow);
  ++seen_;
  return Verdict::kUsual;
}
