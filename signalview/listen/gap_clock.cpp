#include "signalview/listen/gap_clock.h"

#include "signalview/analysis/recording_pass.h"

std::int64_t GapClock::Arrived(double nowS, std::int64_t count) {
  if (!started_) {
    started_ = true;
    originS_ = nowS - static_cast<double>(count) / kSampleRate;
  }
  delivered_ += count;
  const double missingS = nowS - originS_ - static_cast<double>(delivered_) / kSampleRate;
  if (missingS <= toleranceS_) {
    shortSinceS_ = -1;
    return 0;
  }
  if (shortSinceS_ < 0) shortSinceS_ = nowS;
  if (nowS - shortSinceS_ < kSettleS) return 0;
  shortSinceS_ = -1;
  const auto missing = static_cast<std::int64_t>(missingS * kSampleRate);
  delivered_ += missing;
  return missing;
}
