#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const RecordingFacts& facts = scene.facts;
  if (facts.label.channels < 2 || !facts.firstChannelDb || !scene.d.tonesHz.empty()) {
    return std::nullopt;
  }
  return Hint{"",
              Format("The %.0f channels cancel when they are mixed to one (the first channel "
                     "alone is at %.0f dBFS, the mix is silent), so one channel is inverted; "
                     "take one channel (sox FILE out.wav remix 1).",
                     facts.label.channels, *facts.firstChannelDb),
              -1, -1, "channels cancel"};
}

// Each channel alone.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  for (const CorrectionBasis::Alternative& alternative : basis.alternatives) {
    if (alternative.channel) basis.AddReading(alternative, candidates);
  }
}

}  // namespace

extern const Cause kChannelsCancel;
const Cause kChannelsCancel{"channels_cancel", Find, Correct, true, true, true, true};
