
#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  // Hum makes the sum swing as well.
  if (!scene.lost || !scene.overlap.present || scene.humMatters) return std::nullopt;
  const double startS = Seconds(scene.overlap.startSample);
  const double endS = Seconds(scene.overlap.endSample);
  return Hint{"",
              "A second transmitter overlaps the first " + Stretch(startS, endS) +
                  " (their sum swings in strength), so neither is decoded there; record when "
                  "only one transmitter sends, or with a narrower receiver.",
              startS, endS, "second transmitter"};
}

}  // namespace

extern const Cause kOverlap;
const Cause kOverlap{"overlap", Find, nullptr, false, true, true};
