#pragma once

#include <optional>

#include "signalview/analysis/long_fft.h"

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

// Rumble: broadband power below the tones (wind, handling, a receiver's
// thump), its power against the tones'; none where there is too little of
// it, or where it is only the low end of noise that reaches into the band.
std::optional<double> FindRumbleDb(const LongSpectrumState& spectrum);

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
// Rumble lies below this, and counts from this far below the tones (at
// -14 dB, rumble from brown noise below 200 Hz costs half the frames).
// Its density, a median that leaves out lines, stands this far above the
// noise beside the band: pink noise's low end stands 11 dB above it,
// brown noise's 15 dB, such rumble 18 dB and more.
constexpr double kRumbleTopHz = 300.0;
constexpr double kRumbleWorthNotingDb = -15.0;
constexpr double kRumbleOverBesideDb = 15.0;
