#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "signalview/analysis/stage_trace.h"

// The changes of tone in traced stretches, read by a discriminator of their
// own, apart from the demodulator's decisions: its low-pass filter spans
// more than a bit at 2400 bit/s, so its decisions cannot follow such bits,
// while the discriminator follows 300 to 2700 bit/s alike. Counted are the
// spacings, in samples, between two changes the same way (whole bit periods
// apart, whatever the time the discriminator takes to swing).
constexpr std::size_t kLongestToneChange = 1000;  // six bits at 300 bit/s
constexpr std::size_t kToneChangeHistory = 64;  // samples the discriminator's filters span

struct ToneChangesState {
  std::array<std::uint64_t, kLongestToneChange + 1> spacings{};
  // Where the newest stretch ended, with its last samples, so that the
  // next one, if it follows on, continues its filters and changes.
  std::int64_t nextSample = -1;
  std::array<std::int32_t, kToneChangeHistory> history{};
  // The discriminator's mean turn for each tone, in radians over its lag.
  double meanTurn[2] = {-0.31, 0.31};
  int held = 0;                           // the tone held: 0 lower, 1 upper
  std::int64_t lastChange[2] = {-1, -1};  // sample of the newest change to each tone
};

void MeasureToneChanges(ToneChangesState& state, const StageTrace& trace);

// The sender's bit rate from the spacings of the changes of tone, over every
// rate from about 280 to 2700 bit/s at 48000 samples a second, not only near
// 1200; none where the changes line up with no period.
std::optional<double> MeasureBitRate(const ToneChangesState& changes);

// Further from 1200 bit/s than this share, the bits are no sender's clock
// error but another bit rate (a clock error of more than 5 % is no
// sender's).
constexpr double kOtherBitRate = 0.1;
