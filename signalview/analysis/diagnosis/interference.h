#pragma once

#include <optional>

#include "signalview/analysis/long_spectrum.h"

// A line outside the band that the tones need (900 to 2200 Hz): a stereo
// pilot, a sub-audible tone of a repeater, a carrier. Mains hum at 40 to
// 70 Hz is a cause of its own and not looked for here.
struct InterferenceLine {
  double hz;
  double db;  // its power against the tones'
};

// The strongest line that stands well above the spectrum round it and
// within reach of the tones' power; none where there is no such line.
std::optional<InterferenceLine> FindInterferenceLine(const LongSpectrumState& spectrum);

// The band the tones keep; what lies outside it can go.
constexpr double kKeptBandLowHz = 900.0;
constexpr double kKeptBandHighHz = 2200.0;
// A line counts from this far below the tones, a margin below where frames
// go: with tonegen --hum 19000 or 88.5 against tones of 0.5, all 20 frames
// come up to a level of 0.15 and none or few from 0.2 (-8 dB) up.
constexpr double kInterferenceWorthNotingDb = -12.0;
// It stands out of the spectrum round it (within 100 Hz) by this much,
// which smooth noise of any colour does not.
constexpr double kLineOverSurroundings = 20.0;  // 13 dB
