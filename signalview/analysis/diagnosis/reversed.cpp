#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

// Sync words read backwards, more of them than frames read forwards: the
// recording plays in reverse.
std::optional<Hint> Find(const Scene& scene, const Named&) {
  const std::uint64_t backwards = scene.analysis.reversedSync.found;
  if (backwards <= scene.analysis.frames.size()) return std::nullopt;
  return Hint{"",
              Format("%.0f sync word(s) arrived reading backwards: the recording plays in "
                     "reverse, so its bits come last first and no frame is found; play it "
                     "forwards (sox FILE out.wav reverse) or use --repair.",
                     static_cast<double>(backwards)),
              -1, -1, "reversed"};
}

// Playing backwards holds the whole recording in memory: only where the
// sync words read backwards say so.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  if (basis.Named("reversed")) candidates.push_back({"reversed", 0, {{StepKind::kReverse}}});
}

}  // namespace

extern const Cause kReversed;
const Cause kReversed{"reversed", Find, Correct, false, true, false};
