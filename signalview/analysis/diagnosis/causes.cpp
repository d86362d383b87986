#include "signalview/analysis/diagnosis/causes.h"

#include <algorithm>
#include <utility>

#include "signalview/analysis/diagnosis/scene.h"

extern const Cause kDamagedFile;
extern const Cause kWrongFormat;
extern const Cause kLossyCodec;
extern const Cause kChannelsCancel;
extern const Cause kWrongChannel;
extern const Cause kNoTones;
extern const Cause kTonesSwapped;
extern const Cause kReversed;
extern const Cause kRateMismatch;
extern const Cause kWrongBitRate;
extern const Cause kToneDrift;
extern const Cause kToneOffset;
extern const Cause kToneImbalance;
extern const Cause kDcOffset;
extern const Cause kHum;
extern const Cause kInterference;
extern const Cause kOverlap;
extern const Cause kDropout;
extern const Cause kFading;
extern const Cause kImpulseNoise;
extern const Cause kExactZeros;
extern const Cause kClockError;
extern const Cause kLowSnr;
extern const Cause kClipping;
extern const Cause kFramesLost;

const std::vector<const Cause*>& CauseTable() {
  static const std::vector<const Cause*> kTable = {
      &kDamagedFile,  &kWrongFormat,  &kLossyCodec,    &kWrongChannel, &kChannelsCancel,
      &kNoTones,      &kTonesSwapped, &kReversed,      &kRateMismatch, &kWrongBitRate,
      &kToneDrift,    &kToneOffset,   &kToneImbalance, &kDcOffset,     &kHum,
      &kInterference, &kOverlap,      &kDropout,       &kFading,       &kImpulseNoise,
      &kExactZeros,   &kClockError,   &kLowSnr,        &kClipping,     &kFramesLost,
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

namespace {

bool SameSteps(const RepairCandidate& a, const RepairCandidate& b) {
  return a.reading == b.reading &&
         std::equal(a.steps.begin(), a.steps.end(), b.steps.begin(), b.steps.end(),
                    [](const StepSettings& x, const StepSettings& y) {
                      return x.kind == y.kind && x.value == y.value && x.value2 == y.value2;
                    });
}

}  // namespace

// Causes share corrections (a band limit answers noise and interference
// alike): each is run once, under the name of the first cause that asks.
std::vector<RepairCandidate> CauseCorrections(const CorrectionBasis& basis) {
  std::vector<RepairCandidate> candidates;
  for (const Cause* cause : CauseTable()) {
    if (!cause->correct) continue;
    std::vector<RepairCandidate> own;
    cause->correct(basis, own);
    for (RepairCandidate& candidate : own) {
      if (std::none_of(candidates.begin(), candidates.end(),
                       [&](const RepairCandidate& c) { return SameSteps(c, candidate); })) {
        candidates.push_back(std::move(candidate));
      }
    }
  }
  return candidates;
}
