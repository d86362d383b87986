#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

constexpr double kClippedShare = 0.01;

std::optional<Hint> Find(const Scene& scene, const Named&) {
  // Where frames are lost, an offset explains the full-scale samples.
  if (scene.d.fullScaleShare < kClippedShare || (scene.lost && scene.dcMatters)) {
    return std::nullopt;
  }
  return Hint{"",
              Percent(scene.d.fullScaleShare) +
                  " of the samples sit at full scale, so the recording is clipped; lower the "
                  "recording level (the detector reads only the signs, so clipping alone loses "
                  "no frame).",
              scene.tones.startS, scene.tones.endS, "clipping"};
}

}  // namespace

extern const Cause kClipping;
const Cause kClipping{"clipping", Find, nullptr, false, false, false, true, true};
