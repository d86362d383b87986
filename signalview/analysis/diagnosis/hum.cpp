#include <cmath>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  if (!scene.lost || !scene.humMatters) return std::nullopt;
  const Diagnostics& d = scene.d;
  return Hint{"",
              Format("Mains hum at %.0f Hz lies %.0f dB ", d.humHz, std::fabs(*d.humDb)) +
                  (*d.humDb >= 0 ? "above" : "below") +
                  " the tones and moves their zero crossings; filter it out (sox FILE out.wav "
                  "highpass 300) or mend the earth of the receiver.",
              scene.tones.startS, scene.tones.endS, Format("hum at %.0f Hz", d.humHz)};
}

// A high-pass below the lower tone, which takes out a DC offset as well.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  candidates.push_back({"DC, hum", 0, {basis.HighPass()}});
  candidates.push_back({"DC, hum, noise", 0, {basis.HighPass(), {StepKind::kBandLimit}}});
}

}  // namespace

extern const Cause kHum;
const Cause kHum{"hum", Find, Correct, false, true, true};
