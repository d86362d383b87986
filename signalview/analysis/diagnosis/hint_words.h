#pragma once

#include <cstdint>
#include <string>

#include "signalview/analysis/number_text.h"
#include "signalview/analysis/recording_pass.h"

// The pieces that the hints' sentences share.
inline double Seconds(std::int64_t sample) { return static_cast<double>(sample) / kSampleRate; }

inline std::string Percent(double share) { return Format("%.1f %%", 100 * share); }

inline std::string Stretch(double startS, double endS) {
  return Format("from %.2f s to %.2f s", startS, endS);
}
