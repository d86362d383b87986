#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const std::uint64_t inverted = scene.d.invertedSyncWords;
  if (inverted <= scene.analysis.frames.size()) return std::nullopt;
  return Hint{"",
              Format("%.0f sync word(s) arrived with every bit inverted: the tones are swapped "
                     "(1800 Hz carries the 1 bits and 1200 Hz the 0 bits), so the frames are "
                     "not found as they stand.",
                     static_cast<double>(inverted)),
              -1, -1, "tones swapped"};
}

void Correct(const CorrectionBasis&, std::vector<RepairCandidate>& candidates) {
  candidates.push_back({"swapped tones", 0, {{StepKind::kToneSwap}}});
}

}  // namespace

extern const Cause kTonesSwapped;
const Cause kTonesSwapped{"tones_swapped", Find, Correct, false, true, true, true};
