#pragma once

#include <array>

// The rate of the samples that the steps work on and that the repaired
// recording holds: the one the Demodulator's bit timing presumes.
constexpr double kRepairRate = 48000.0;
// The middle of the tone pair (1200 Hz for a 1 bit, 1800 Hz for a 0 bit).
constexpr double kToneMiddleHz = 1500.0;
// Rates that recordings commonly have, for one whose stated rate is wrong.
constexpr std::array<double, 10> kCommonRates = {8000,  11025, 16000, 22050, 24000,
                                                 32000, 44100, 48000, 88200, 96000};
