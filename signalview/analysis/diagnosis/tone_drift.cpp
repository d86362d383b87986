#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named& named) {
  // A cause named before (a codec, swapped tones) also moves the readings.
  if (!scene.drifting || !scene.lost || scene.overlap.present || named.lossExplained) {
    return std::nullopt;
  }
  double lowestT = 0;
  double highestT = 0;
  double lowest = 1e9;
  double highest = -1e9;
  for (const ToneReading& r : scene.analysis.toneReadings) {
    if (r.lowHz <= 0 || r.highHz <= 0) continue;
    const double centre = (r.lowHz + r.highHz) / 2;
    if (centre < lowest) lowest = centre, lowestT = r.timeS;
    if (centre > highest) highest = centre, highestT = r.timeS;
  }
  const double startS = std::min(lowestT, highestT);
  const double endS = std::max(lowestT, highestT);
  const double swing = scene.d.toneSwingHz;
  return Hint{"",
              Format("The tones drift by %.0f Hz between %.1f s and %.1f s (their centre from "
                     "%.0f Hz",
                     swing, startS, endS, lowestT < highestT ? lowest : highest) +
                  Format(" to %.0f Hz), so the detector decides against a moving boundary; keep "
                         "the receiver's tuning and the sender's tones steady.",
                         lowestT < highestT ? highest : lowest),
              startS, endS, Format("tones drift by %.0f Hz", swing)};
}

// Following the tones from where they start: the whole recording's pair,
// or for tones that show none the first stretch with two.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  const ToneReading* first = basis.diagnostics.tonesHz.size() == 2 ? nullptr : basis.FirstPair();
  const StepSettings follow{StepKind::kToneFollow, first ? first->lowHz : basis.LowTone(),
                            first ? first->highHz : basis.HighTone()};
  candidates.push_back({"drifting tones", 0, {follow}});
  candidates.push_back({"drifting tones, noise", 0, {follow, {StepKind::kBandLimit}}});
  candidates.push_back({"DC, hum, drifting tones", 0, {basis.HighPass(), follow}});
}

}  // namespace

extern const Cause kToneDrift;
const Cause kToneDrift{"tone_drift", Find, Correct, false, true, true};
