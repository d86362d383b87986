#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const Diagnostics& d = scene.d;
  // Frames come only from tones, found or not.
  if (!d.tonesHz.empty() || d.recordedRate || scene.swinging ||
      scene.dcHidesTones || !scene.analysis.frames.empty()) {
    return std::nullopt;
  }
  std::string text;
  if (d.samples == 0) {
    text = "The recording holds no samples, so there is nothing to decode.";
  } else if (d.zeroShare >= 0.99) {
    text = "The recording is silent: " + Percent(d.zeroShare) +
           " of its samples are exactly 0, so there are no tones to decode.";
  } else {
    text =
        "No tones were found: the zero crossings come at no steady spacing, so the recording "
        "holds noise or silence but not the two tones.";
  }
  return Hint{"", text, -1, -1, d.zeroShare >= 0.99 ? "silence" : "no tones"};
}

}  // namespace

extern const Cause kNoTones;
const Cause kNoTones{"no_tones", Find, nullptr, false, true, true, true};
