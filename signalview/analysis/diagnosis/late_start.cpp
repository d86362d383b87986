#include <algorithm>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

// A burst's first blocks may read as tones a block before its first
// sample; a stretch without a frame that begins this close to the burst's
// start is the burst's own beginning.
constexpr std::int64_t kAtBurstStart = static_cast<std::int64_t>(kBlockSamples);

// The bursts whose data begins without its frame: a stretch without a
// frame from the burst's first sample up to a complete frame of the same
// burst, while the rest of the burst lost nothing. A squelch or VOX that
// opens late does that: it cuts the preamble and the sync word of each
// transmission's first frame, and the frames after it come through whole.
std::vector<SampleStretch> CutStarts(const Scene& scene) {
  std::vector<SampleStretch> cut;
  for (const Burst& burst : scene.d.bursts) {
    const auto inBurst = [&burst](const SampleStretch& s) {
      return s.start >= burst.startSample - kAtBurstStart && s.start < burst.endSample;
    };
    std::vector<SampleStretch> lost;
    std::copy_if(scene.frameless.begin(), scene.frameless.end(), std::back_inserter(lost),
                 inBurst);
    if (lost.size() != 1 || lost.front().start > burst.startSample + kAtBurstStart) continue;
    const bool framesFollow =
        std::any_of(scene.analysis.frames.begin(), scene.analysis.frames.end(),
                    [&](const Frame& f) {
                      return f.ended && f.startSample >= lost.front().end &&
                             f.startSample < burst.endSample;
                    });
    if (framesFollow) cut.push_back(lost.front());
  }
  return cut;
}

std::optional<Hint> Find(const Scene& scene, const Named& named) {
  // Frames lost elsewhere, doubtful ones, or noise: the starts lost with
  // the rest for another reason.
  if (!scene.lost || named.lossExplained || scene.noisy || !scene.skipped.empty() || scene.cut ||
      scene.overlap.present || !scene.dropouts.empty()) {
    return std::nullopt;
  }
  if (std::any_of(scene.analysis.frames.begin(), scene.analysis.frames.end(),
                  [](const Frame& f) { return !f.confident; })) {
    return std::nullopt;
  }
  const std::vector<SampleStretch> cut = CutStarts(scene);
  if (cut.empty() || cut.size() != scene.frameless.size()) return std::nullopt;
  const double startS = Seconds(cut.front().start);
  const double endS = Seconds(cut.back().end);
  return Hint{"",
              Format("%.0f transmission(s) begin with data and no preamble, the first at ",
                     static_cast<double>(cut.size())) +
                  Format("%.2f s, so their first frame's sync word was cut off, as a squelch or "
                         "VOX that opens late does, and no correction brings it back; lower the "
                         "squelch or have the sender wait longer before its data.",
                         startS),
              startS, endS, "start cut"};
}

}  // namespace

extern const Cause kLateStart;
const Cause kLateStart{"late_start", Find, nullptr, false, true, false};
