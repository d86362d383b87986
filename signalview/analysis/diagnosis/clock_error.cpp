#include <cmath>
#include <iterator>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

// The bit clock slips bits within a frame once the sender is about 1.2 %
// off (long before frames stop coming: at 2.5 % every frame still ends in
// END, with wrong bytes); the measured rate reads up to 0.3 % nearer.
constexpr double kClockWorthNoting = 0.0075;
// Noise below the needed ratio adds changes of decision that pull the
// figure by up to about 1 %.
constexpr double kClockWorthNotingInNoise = 0.02;
// Further off, the changes of decision that line up are no sender's bits.
constexpr double kClockPlausible = 0.1;
// Guesses where the bit rate is not known.
constexpr double kClockErrorsPercent[] = {-5.0, -3.5, -2.0, 2.0, 3.5, 5.0};
// The bit clock follows a sender this close by itself.
constexpr double kSmallestClockErrorPercent = 0.5;
// A bit rate further off is a wrong sample rate, which the rates answer.
constexpr double kLargestClockErrorPercent = 5.0;

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const Diagnostics& d = scene.d;
  if (d.tonesHz.empty() || !d.bitRate) return std::nullopt;
  // A tone at the boundary makes the decision waver: its changes are no bits.
  const bool wavering = d.tonesHz.size() == 2 &&
                        (d.tonesHz[0] >= kLowestWavering || d.tonesHz[1] <= kHighestWavering);
  const double error = std::fabs(*d.bitRate / kBitRate - 1);
  if (wavering || error < (scene.noisy ? kClockWorthNotingInNoise : kClockWorthNoting) ||
      error > kClockPlausible) {
    return std::nullopt;
  }
  const double percent = 100 * (*d.bitRate / kBitRate - 1);
  const char* way = percent > 0 ? "fast" : "slow";
  return Hint{"",
              Format("The bits come at %.0f bit/s, %.1f %% ", *d.bitRate, std::fabs(percent)) +
                  (percent > 0 ? "faster" : "slower") + " than 1200" + scene.tones.text +
                  ", more than the bit clock follows safely, so it slips bits within a frame and "
                  "frames come out with wrong bytes even where they end in END; have the "
                  "sender's bit clock corrected.",
              scene.tones.startS, scene.tones.endS,
              Format("bit clock %.1f %% ", std::fabs(percent)) + way};
}

// The sender's clock, after the rates so that a wrong rate, which scales
// the bits and the tones alike, wins a tie: the bit rate the diagnosis
// measured, if it did without noise to pull it, else a few guesses; with
// the tones shifted back, and with what the diagnosis names besides
// (noise, swapped tones, an offset that the shift back takes along).
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  const Diagnostics& d = basis.diagnostics;
  std::vector<double> clockErrors;
  if (d.bitRate && !(d.snrDb && *d.snrDb < kNeededSnrDb)) {
    const double percent = 100.0 * (*d.bitRate / kBitRate - 1.0);
    if (std::fabs(percent) >= kSmallestClockErrorPercent &&
        std::fabs(percent) <= kLargestClockErrorPercent) {
      clockErrors.push_back(percent);
    }
  } else {
    clockErrors.assign(std::begin(kClockErrorsPercent), std::end(kClockErrorsPercent));
  }
  std::vector<StepSettings> besides;
  std::string alsoNamed;
  if (basis.Named("low_snr")) {
    besides.push_back({StepKind::kBandLimit});
    alsoNamed += ", noise";
  }
  if (basis.Named("tones_swapped")) {
    besides.push_back({StepKind::kToneSwap});
    alsoNamed += ", swapped tones";
  }
  const bool offTones = basis.OffTones();
  if (offTones) alsoNamed += ", tone offset";
  const double middle = offTones ? kToneMiddleHz - basis.Offset() : kToneMiddleHz;
  for (const double percent : clockErrors) {
    const double ratio = 1.0 + percent / 100.0;
    const StepSettings clock{StepKind::kClockCorrection, percent};
    candidates.push_back(
        {"sender's bit clock",
         0,
         {clock, {StepKind::kFrequencyShift, kToneMiddleHz - kToneMiddleHz / ratio}}});
    if (alsoNamed.empty()) continue;
    std::vector<StepSettings> steps = besides;
    steps.push_back(clock);
    steps.push_back({StepKind::kFrequencyShift, kToneMiddleHz - middle / ratio});
    candidates.push_back({"bit clock" + alsoNamed, 0, steps});
  }
}

}  // namespace

extern const Cause kClockError;
const Cause kClockError{"clock_error", Find, Correct, false, true, false};
