#include <algorithm>
#include <cmath>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

// One tone this much weaker than the other: a receiver's filter or
// de-emphasis (two low-passes at 1000 Hz leave the upper tone 11 dB below
// the lower, and lose frames in noise that equal tones come through).
constexpr double kImbalanceWorthNotingDb = 10.0;
// The equaliser raises the weaker tone by at most this much (20 dB).
constexpr double kLargestGain = 10.0;

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const std::optional<double> balance = scene.d.toneBalanceDb;
  if (!scene.lost || !balance || std::fabs(*balance) < kImbalanceWorthNotingDb) return std::nullopt;
  const bool upperWeak = *balance > 0;
  return Hint{
      "",
      std::string("The ") + (upperWeak ? "upper" : "lower") +
          Format(" tone lies %.0f dB below the other", std::fabs(*balance)) + scene.tones.text +
          ", as a receiver's filter, its de-emphasis or an echo leaves it, so noise moves its "
          "crossings first; take the receiver's flat (discriminator) output, or use "
          "--repair to raise it.",
      scene.tones.startS, scene.tones.endS, "unequal tones"};
}

// The weaker tone raised by the tones' imbalance. Alone:
// a band limit beside it would recover frames in any noise and so name
// unequal tones wherever there is noise; the noise's own correction offers
// the band limit.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  const std::optional<double> balance = basis.diagnostics.toneBalanceDb;
  if (!balance || std::fabs(*balance) < kImbalanceWorthNotingDb) return;
  const bool upperWeak = *balance > 0;
  const double gain = std::min(kLargestGain, std::pow(10.0, std::fabs(*balance) / 20));
  candidates.push_back({"unequal tones",
                        0,
                        {{StepKind::kEqualise, upperWeak ? basis.HighTone() : basis.LowTone(),
                          gain}}});
}

}  // namespace

extern const Cause kToneImbalance;
const Cause kToneImbalance{"tone_imbalance", Find, Correct, false, true, true};
