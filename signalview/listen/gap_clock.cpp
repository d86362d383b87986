#include "signalview/listen/gap_clock.h"

#include "signalview/analysis/recording_pass.h"

std::int64_t GapClock::Arrived(double nowS, std::int64_t count) {
  const double countS = static_cast<double>(count) / kSampleRate;
  if (!started_) {
    started_ = true;
    originS_ = nowS - countS;
  }
  const double deliveredS = static_cast<double>(delivered_) / kSampleRate + countS;
  const double missingS = nowS - originS_ - deliveredS;
  std::int64_t missing = 0;
  if (missingS > toleranceS_) missing = static_cast<std::int64_t>(missingS * kSampleRate);
  delivered_ += missing + count;
  return missing;
}
