#include <cmath>

#include "signalview/analysis/diagnosis/bit_rate.h"
#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  // Bits and tones scaled alike are a wrong sample rate, which is named
  // before.
  // In noise, changes of its own hide the bits'.
  const Diagnostics& d = scene.d;
  if (!d.bitRate || d.recordedRate || scene.noisy ||
      std::fabs(*d.bitRate / kBitRate - 1) <= kOtherBitRate) {
    return std::nullopt;
  }
  const double rate = *d.bitRate;
  return Hint{"",
              Format("The bits come at about %.0f bit/s", rate) + scene.tones.text +
                  ", not the 1200 bit/s that the Demodulator takes, so its bit clock cannot "
                  "follow them and no correction helps; decode the recording with a "
                  "demodulator for that rate.",
              scene.tones.startS, scene.tones.endS, Format("%.0f bit/s", rate)};
}

}  // namespace

extern const Cause kWrongBitRate;
const Cause kWrongBitRate{"wrong_bit_rate", Find, nullptr, false, true, false};
