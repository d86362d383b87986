#pragma once

#include <array>

// Rates that recordings commonly have: a rate read from the tones or the
// bits, or stated by a header, is most probably one of them.
constexpr std::array<double, 11> kCommonRates = {8000,  11025, 16000, 22050, 24000, 32000,
                                                 44100, 48000, 88200, 96000, 192000};
