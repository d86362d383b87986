#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

// What was tried where frames were lost, for the sentence.
std::string WhatWasTried(const Named& named) {
  if (named.tried.empty()) return "";
  std::string tried;
  for (const std::string& name : named.tried) tried += (tried.empty() ? "" : ", ") + name;
  return " (corrected for " + tried + " there, no more frames came)";
}

std::optional<Hint> Where(const Scene& scene);

std::optional<Hint> Find(const Scene& scene, const Named& named) {
  if (!scene.lost || named.lossExplained) return std::nullopt;
  std::optional<Hint> hint = Where(scene);
  const std::string phrase = "though no fault of the signal was found that explains it";
  const std::size_t at = hint->text.find(phrase);
  if (at != std::string::npos) hint->text.insert(at + phrase.size(), WhatWasTried(named));
  return hint;
}

// Where frames were lost: the first place of each kind.
std::optional<Hint> Where(const Scene& scene) {
  const RecordingAnalysis& analysis = scene.analysis;
  if (analysis.frames.empty()) {
    return Hint{"",
                "The tones gave no frame at all, though no fault of the signal was found that "
                "explains it; look at the bits and bytes in the window.",
                -1, -1, "no frame"};
  }
  if (!scene.frameless.empty()) {
    const double startS = Seconds(scene.frameless.front().start);
    const double endS = Seconds(scene.frameless.front().end);
    return Hint{"",
                "The tones carried data " + Stretch(startS, endS) +
                    " but gave no complete frame there, though no fault of the signal was found "
                    "that explains it; look at that stretch's bits and bytes in the window.",
                startS, endS, "frames lost"};
  }
  if (!scene.skipped.empty()) {
    const double startS = Seconds(scene.skipped.front().start);
    const double endS = Seconds(scene.skipped.front().end);
    return Hint{"",
                "The frames " + Stretch(startS, endS) +
                    " came further apart than the others, so one was lost between them, though "
                    "no fault of the signal was found that explains it; look at that stretch in "
                    "the window.",
                startS, endS, "frame lost"};
  }
  for (const Frame& frame : analysis.frames) {
    if (frame.ended) continue;
    const double startS = Seconds(frame.startSample);
    return Hint{"",
                Format("The frame that begins at %.2f s is cut off by the end of the recording "
                       "after %.0f bytes; record until the transmission has ended.",
                       startS, static_cast<double>(frame.bytes.size())),
                startS, scene.d.durationS, "frame cut off"};
  }
  if (scene.d.invertedSyncWords > 0) {
    return Hint{"",
                Format("%.0f sync word(s) arrived with every bit inverted, though fewer than the "
                       "frames found; look for a stretch where the tones are swapped.",
                       static_cast<double>(scene.d.invertedSyncWords)),
                -1, -1, "inverted sync words"};
  }
  return Hint{"",
              "Frames were lost, though no fault of the signal was found that explains it; look "
              "at the bits and bytes in the window.",
              -1, -1, "frames lost"};
}

}  // namespace

extern const Cause kFramesLost;
const Cause kFramesLost{"frames_lost", Find, nullptr, false, true, false};
