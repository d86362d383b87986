#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  if (!scene.lost || !scene.exactZerosMatter) return std::nullopt;
  const Diagnostics& d = scene.d;
  const char* advice = d.label.bits > 0 && d.label.bits <= 8
                           ? "record with more than 8 bits"
                           : "record at a higher level or with more bits";
  return Hint{"",
              Percent(d.risesThroughZeroShare) + " of the rising zero crossings" +
                  scene.tones.text +
                  " pass through an exact 0, which the detector does not mark, so it mistakes "
                  "the tones; " +
                  advice + ".",
              scene.tones.startS, scene.tones.endS, "exact zeros"};
}

// Lifting the zeros off the crossings, alone and with the level brought up
// for quiet audio.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  if (basis.Named("exact_zeros")) candidates.push_back({"exact zeros", 0, {{StepKind::kZeroLift}}});
  const double gain = basis.peak > 0 ? kLevelTargetPeak / basis.peak : 1.0;
  candidates.push_back(
      {"8-bit or quiet audio", 0, {{StepKind::kZeroLift}, {StepKind::kLevel, gain}}});
}

}  // namespace

extern const Cause kExactZeros;
const Cause kExactZeros{"exact_zeros", Find, Correct, false, true, true, true};
