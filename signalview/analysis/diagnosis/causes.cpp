#include "signalview/analysis/diagnosis/causes.h"

#include "signalview/analysis/diagnosis/scene.h"

extern const Cause kDamagedFile;
extern const Cause kWrongFormat;
extern const Cause kChannelsCancel;
extern const Cause kNoTones;
extern const Cause kTonesSwapped;
extern const Cause kRateMismatch;
extern const Cause kToneDrift;
extern const Cause kToneOffset;
extern const Cause kDcOffset;
extern const Cause kHum;
extern const Cause kOverlap;
extern const Cause kDropout;
extern const Cause kExactZeros;
extern const Cause kClockError;
extern const Cause kLowSnr;
extern const Cause kClipping;
extern const Cause kFramesLost;

const std::vector<const Cause*>& CauseTable() {
  static const std::vector<const Cause*> kTable = {
      &kDamagedFile, &kWrongFormat, &kChannelsCancel, &kNoTones,     &kTonesSwapped,
      &kRateMismatch, &kToneDrift,  &kToneOffset,     &kDcOffset,    &kHum,
      &kOverlap,     &kDropout,     &kExactZeros,     &kClockError,  &kLowSnr,
      &kClipping,    &kFramesLost,
  };
  return kTable;
}

std::vector<Hint> NameCauses(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                             const Diagnostics& d) {
  const Scene scene = MakeScene(analysis, facts, d);
  Named named;
  for (const Cause* cause : CauseTable()) {
    std::optional<Hint> hint = cause->find(scene, named);
    if (!hint) continue;
    hint->code = cause->code;
    named.hints.push_back(*hint);
    named.lossExplained = named.lossExplained || cause->explainsLoss;
    named.noiseExplained = named.noiseExplained || cause->explainsNoise;
    if (cause->stopsTable) break;
  }
  return named.hints;
}

std::vector<RepairCandidate> CauseCorrections(const CorrectionBasis& basis) {
  std::vector<RepairCandidate> candidates;
  for (const Cause* cause : CauseTable()) {
    if (cause->correct) cause->correct(basis, candidates);
  }
  return candidates;
}
