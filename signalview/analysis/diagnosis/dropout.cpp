#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

std::optional<Hint> Find(const Scene& scene, const Named&) {
  if (!scene.lost || scene.dropouts.empty()) return std::nullopt;
  const SampleStretch& first = scene.dropouts.front().stretch;
  const double startS = Seconds(first.start);
  const double endS = Seconds(scene.dropouts.back().stretch.end);
  return Hint{"",
              Format("The signal drops out %.0f time(s), the first for %.0f ms at ",
                     static_cast<double>(scene.dropouts.size()),
                     1000 * Seconds(first.end - first.start)) +
                  Format("%.2f s, and the frames across a dropout are broken; look for a loose "
                         "connection or a recorder that drops samples.",
                         startS),
              startS, endS, "dropout"};
}

}  // namespace

extern const Cause kDropout;
const Cause kDropout{"dropout", Find, nullptr, false, true, false};
