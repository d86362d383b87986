#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

// A recording of several channels whose mix loses frames: the signal may be
// in one of them alone, with noise or another signal in the others. Where
// the mix holds no tones while the first channel does, the channels cancel
// instead.
std::optional<Hint> Find(const Scene& scene, const Named&) {
  const int channels = scene.facts.label.channels;
  const bool cancel = scene.facts.firstChannelDb && scene.d.tonesHz.empty();
  if (channels < 2 || !scene.lost || cancel) return std::nullopt;
  return Hint{"",
              Format("The recording has %.0f channels and their mix loses frames, so the signal "
                     "may be in one of them with noise or another signal in the other; take "
                     "that channel (sox FILE out.wav remix 1, or remix 2) or use --repair.",
                     static_cast<double>(channels)),
              -1, -1, "one channel"};
}

// Each channel alone, as the repair reads them (they come with the
// channels that cancel too, under that name, where this is not named).
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  if (!basis.Named("wrong_channel")) return;
  for (const CorrectionBasis::Alternative& alternative : basis.alternatives) {
    if (!alternative.channel) continue;
    std::vector<StepSettings> steps = CorrectionBasis::AtRate(basis.statedRate);
    candidates.push_back({"one channel", alternative.reading, steps});
    steps.push_back({StepKind::kBandLimit});
    candidates.push_back({"one channel, noise", alternative.reading, steps});
  }
}

}  // namespace

extern const Cause kWrongChannel;
const Cause kWrongChannel{"wrong_channel", Find, Correct, false, true, true};
