#include <algorithm>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named& named) {
  const Diagnostics& d = scene.d;
  if (!scene.noisy || (scene.lost && named.noiseExplained)) return std::nullopt;
  // Decoded in full, every burst with its frame: only at risk.
  const bool allCame = !scene.lost && !d.bursts.empty() &&
                       std::all_of(d.bursts.begin(), d.bursts.end(),
                                   [](const Burst& burst) { return burst.completeFrame; });
  return Hint{"",
              Format("The signal-to-noise ratio is about %.1f dB", *d.snrDb) + scene.tones.text +
                  Format(", below the %.0f dB that the zero-crossing detector needs, so ",
                         kNeededSnrDb) +
                  (allCame ? "frames are at risk although all came through"
                           : "noise adds crossings that corrupt the bits") +
                  "; improve the reception.",
              scene.tones.startS, scene.tones.endS, "noise"};
}

// The band limit around the tones.
void Correct(const CorrectionBasis&, std::vector<RepairCandidate>& candidates) {
  candidates.push_back({"noise", 0, {{StepKind::kBandLimit}}});
}

}  // namespace

extern const Cause kLowSnr;
const Cause kLowSnr{"low_snr", Find, Correct, false, true, false, false, true};
