#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const Diagnostics& d = scene.d;
  if (!d.recordedRate || scene.exactZerosMatter || scene.dcHidesTones) return std::nullopt;
  const std::string tones =
      d.tonesHz.size() == 2
          ? Format("The tones at %.0f and %.0f Hz are 1200 and 1800 Hz", d.tonesHz[0], d.tonesHz[1])
          : std::string("The tones' band lies where 1200 and 1800 Hz would lie");
  const double rate = *d.recordedRate;
  const std::string label = Format("recorded at %.0f Hz", rate);
  if (scene.facts.raw) {
    return Hint{"",
                tones + Format(" recorded at about %.0f samples a second, but a raw file must "
                               "hold 48000; convert the recording with SoX (leave out --raw) or "
                               "resample it to 48000.",
                               rate),
                -1, -1, label};
  }
  return Hint{"",
              tones + Format(" recorded at about %.0f samples a second, but the file's header "
                             "states %.0f, so every frequency is off by the same factor; correct "
                             "the header (sox -r %.0f FILE fixed.wav).",
                             rate, scene.facts.label.rate, rate),
              -1, -1, label};
}

// The samples at the stated rate taken as each rate that fits; with the
// rate pinned down, also with the tones followed or swapped (tones the
// wrong way round show no inverted sync words at a wrong rate). Blind,
// those would triple the work.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  if (!basis.native) return;
  const bool pinned = basis.SeenScale() > 0 || basis.diagnostics.recordedRate;
  for (const double rate : basis.Rates()) {
    std::vector<StepSettings> steps = CorrectionBasis::AtRate(rate);
    candidates.push_back({"wrong rate", *basis.native, steps});
    if (!pinned) continue;
    std::vector<StepSettings> swapped = steps;
    swapped.push_back({StepKind::kToneSwap});
    steps.push_back({StepKind::kToneFollow, kOneToneHz, kZeroToneHz});
    candidates.push_back({"wrong rate, drifting tones", *basis.native, steps});
    candidates.push_back({"wrong rate, swapped tones", *basis.native, swapped});
  }
}

}  // namespace

extern const Cause kRateMismatch;
const Cause kRateMismatch{"rate_mismatch", Find, Correct, true, true, true, true};
