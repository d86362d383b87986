#include <cmath>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

constexpr double kOffsetWorthNoting = 50.0;
constexpr double kUnlikeShiftsHz = 30.0;
constexpr double kBlindShiftsHz[] = {-300.0, -150.0, 150.0, 300.0};

const char* ToneVerdict(double low, double high) {
  if (low >= kLowestWavering) {
    return "the lower tone is on or too near the 1440 Hz boundary, so the detector cannot tell it "
           "from the upper one";
  }
  if (high <= kHighestWavering) {
    return "the upper tone is on or too near the 1440 Hz boundary, so the detector cannot tell it "
           "from the lower one";
  }
  return "the detector still tells them apart, with less margin";
}

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const Diagnostics& d = scene.d;
  if (d.tonesHz.size() != 2 || scene.exactZerosMatter || scene.drifting) return std::nullopt;
  const double low = d.tonesHz[0];
  const double high = d.tonesHz[1];
  const double shift = ((low - kOneToneHz) + (high - kZeroToneHz)) / 2;
  // A receiver's tuning moves both tones alike; tones that moved apart
  // are mean figures of tones that moved during the readings.
  const bool alike = std::fabs((low - kOneToneHz) - (high - kZeroToneHz)) <= kUnlikeShiftsHz;
  if (!(alike && std::fabs(shift) >= kOffsetWorthNoting) && low < kLowestWavering &&
      high > kHighestWavering) {
    return std::nullopt;
  }
  const double size = std::fabs(shift);
  return Hint{"",
              Format("The tones lie at %.0f and %.0f Hz, %.0f Hz ", low, high, size) +
                  (shift > 0 ? "above" : "below") + " 1200 and 1800 Hz: " +
                  ToneVerdict(low, high) + "; tune the receiver " + Format("%.0f Hz ", size) +
                  (shift > 0 ? "lower" : "higher") + ".",
              -1, -1, Format("tones off by %.0f Hz", shift)};
}

// The shift that brings the tones back, alone and with what comes with a
// receiver tuned off; blind shifts where the tones read may be wrong (none
// read, or exact zeros that hide every other crossing).
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  const bool twoTones = basis.diagnostics.tonesHz.size() == 2;
  const double offset = basis.Offset();
  if (basis.OffTones()) {
    const StepSettings shift{StepKind::kFrequencyShift, offset};
    candidates.push_back({"tone offset", 0, {shift}});
    candidates.push_back({"tone offset, noise", 0, {shift, {StepKind::kBandLimit}}});
    candidates.push_back({"DC, hum, tone offset", 0, {basis.HighPass(), shift}});
    candidates.push_back({"tone offset, swapped tones", 0, {shift, {StepKind::kToneSwap}}});
  }
  if (!twoTones || basis.Named("exact_zeros")) {
    for (const double hz : kBlindShiftsHz) {
      candidates.push_back({"tone offset (blind)", 0, {{StepKind::kFrequencyShift, hz}}});
    }
  }
}

}  // namespace

extern const Cause kToneOffset;
const Cause kToneOffset{"tone_offset", Find, Correct, false, true, false, false, true};
