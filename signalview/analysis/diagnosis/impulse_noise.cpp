#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

// Clicks at this rate break about one frame in ten of 80 bits (measured
// with tonegen --clicks 2 to 40 at a level of 0.9: 2 a second lose none,
// 20 a second one or two of 20 frames); the detector's own threshold keeps
// noise from counting (none in white, pink or band noise down to 6 dB).
constexpr double kClicksWorthNotingPerSecond = 2.0;
constexpr std::uint64_t kFewestClicks = 3;

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const ClickCountState& clicks = scene.analysis.clicks;
  if (!scene.lost || clicks.clicks < kFewestClicks ||
      static_cast<double>(clicks.clicks) < kClicksWorthNotingPerSecond * scene.d.durationS) {
    return std::nullopt;
  }
  const double startS = Seconds(clicks.firstClick);
  const double endS = Seconds(clicks.lastClick);
  return Hint{"",
              Format("%.0f clicks ", static_cast<double>(clicks.clicks)) + Stretch(startS, endS) +
                  Format(" (%.1f a second) add zero crossings that read as wrong bits; look for "
                         "a loose contact or static near the receiver, or use --repair to remove "
                         "them.",
                         static_cast<double>(clicks.clicks) / scene.d.durationS),
              startS, endS, "clicks"};
}

// Only where clicks were counted: elsewhere the remover changes nothing
// but the time the search takes.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  if (!basis.Named("impulse_noise")) return;
  candidates.push_back({"clicks", 0, {{StepKind::kClickRemoval}}});
  candidates.push_back({"clicks, noise", 0, {{StepKind::kClickRemoval}, {StepKind::kBandLimit}}});
}

}  // namespace

extern const Cause kImpulseNoise;
const Cause kImpulseNoise{"impulse_noise", Find, Correct, false, true, true};
