#pragma once

#include <optional>
#include <string>
#include <vector>

#include "signalview/analysis/bursts.h"
#include "signalview/analysis/diagnosis/correction.h"
#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"

// Where the tones are, for the hints about all of them: from the first
// block with tones to the last (the whole recording without any).
struct ToneSpan {
  double startS = -1;
  double endS = -1;
  std::string text;  // " in the tones from ... to ...", or empty
};

// A second transmitter that came and went: from the first stretch where
// two signals beat to the end of the last.
struct Overlap {
  bool present = false;
  std::int64_t startSample = 0;
  std::int64_t endSample = 0;
};

// What every cause reads: the pass, the file's facts, the figures, and the
// judgments several causes share.
struct Scene {
  const RecordingAnalysis& analysis;
  const RecordingFacts& facts;
  const Diagnostics& d;
  ToneSpan tones;
  std::vector<SampleStretch> frameless;  // data without a frame
  std::vector<SampleStretch> skipped;    // a frame lost between two
  bool cut = false;                      // a frame cut off by the end
  std::vector<Dropout> dropouts;
  Overlap overlap;
  bool exactZerosMatter = false;
  bool dcMatters = false;
  // An offset so large that it pushes one half of every period to full
  // scale and the crossings out of step: it hides the tones.
  bool dcHidesTones = false;
  bool humMatters = false;
  bool swinging = false;  // the tones' centre moves over the recording
  bool drifting = false;  // and not for exact zeros: the tones' mean says nothing
  bool noisy = false;     // below the ratio the detector needs
  // Frames were lost, as the recording shows without knowing what was sent.
  bool lost = false;
  // None lost, and every frame ended in END, confidently.
  bool allConfident = false;
  // Where: data without a frame, a frame lost between two, bursts without
  // one, doubtful frames; the stretches a correction is tried over.
  std::vector<SampleStretch> lossy{};
};

// What the causes before one in the table have named.
struct Named {
  std::vector<Hint> hints;
  std::vector<std::string> tried;  // corrections that recovered nothing
  bool lossExplained = false;   // frames_lost is not needed
  bool noiseExplained = false;  // the noise reading is spoilt: no low_snr
};

// A cause of lost frames, or a fact or fault worth a warning: its
// measurement and sentence (`find`: the hint when it is present, with its
// text, place and label; the table fills in the code), and its correction
// as repair candidates (`correct`, none where no correction exists).
struct Cause {
  const char* code;
  std::optional<Hint> (*find)(const Scene& scene, const Named& named);
  void (*correct)(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates);
  bool stopsTable;     // named, it explains every other figure
  bool explainsLoss;   // named, frames_lost is not
  bool explainsNoise;  // named, the noise it adds is no low_snr
  // A fact of the file or of its samples (its format, a stated rate,
  // exact zeros, clipping): named from the fact, without a trial of its
  // correction.
  bool fact = false;
  // A warning of a fault that puts frames at risk: named even where every
  // frame decoded confidently, which silences every other cause.
  bool warning = false;
};
