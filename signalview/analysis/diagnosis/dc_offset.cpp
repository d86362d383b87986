#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  if (!scene.lost || !scene.dcMatters) return std::nullopt;
  return Hint{"",
              Format("The samples are offset by %.3f of full scale (DC)", scene.d.dcOffset) +
                  scene.tones.text +
                  ", so the two halves of every tone's period differ and the crossings come "
                  "unevenly; remove the offset (sox FILE out.wav highpass 10).",
              scene.tones.startS, scene.tones.endS, "DC offset"};
}

}  // namespace

// The high-pass of hum takes the offset out too.
extern const Cause kDcOffset;
const Cause kDcOffset{"dc_offset", Find, nullptr, false, true, true};
