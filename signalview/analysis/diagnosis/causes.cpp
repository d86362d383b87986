#include "signalview/analysis/diagnosis/causes.h"

#include <algorithm>
#include <utility>

#include "signalview/analysis/diagnosis/scene.h"
#include "signalview/analysis/number_text.h"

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
extern const Cause kWowFlutter;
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
extern const Cause kLateStart;
extern const Cause kExactZeros;
extern const Cause kClockError;
extern const Cause kLowSnr;
extern const Cause kClipping;
extern const Cause kFramesLost;

const std::vector<const Cause*>& CauseTable() {
  static const std::vector<const Cause*> kTable = {
      &kDamagedFile,  &kWrongFormat,  &kLossyCodec,    &kWrongChannel, &kChannelsCancel,
      &kNoTones,      &kTonesSwapped, &kReversed,      &kRateMismatch, &kWrongBitRate,
      &kWowFlutter,   &kToneDrift,    &kToneOffset,   &kToneImbalance, &kDcOffset,     &kHum,
      &kInterference, &kOverlap,      &kDropout,       &kFading,       &kImpulseNoise, &kLateStart,
      &kExactZeros,   &kClockError,   &kLowSnr,        &kClipping,     &kFramesLost,
  };
  return kTable;
}

namespace {

std::string Seconds(std::int64_t sample) { return Format("%.2f", static_cast<double>(sample) / kSampleRate); }

// Where the corrections were tried, for the sentences: the first stretch
// and how many more.
std::string TriedWhere(const std::vector<SampleStretch>& stretches) {
  std::string where = "the stretch at " + Seconds(stretches.front().start) + "-" +
                      Seconds(stretches.front().end) + " s";
  if (stretches.size() > 1) {
    where += Format(" and %.0f more", static_cast<double>(stretches.size() - 1));
  }
  return where;
}

// The cause's corrections that work on the recording's own samples.
std::vector<RepairCandidate> OwnSampleCorrections(const Cause& cause, const Scene& scene) {
  std::vector<RepairCandidate> candidates;
  if (!cause.correct) return candidates;
  CorrectionBasis basis{scene.d, 0.5, kRepairRate, std::nullopt, {}};
  basis.trying = cause.code;
  cause.correct(basis, candidates);
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [](const RepairCandidate& c) {
                                    return c.reading != 0 || c.steps.empty();
                                  }),
                   candidates.end());
  return candidates;
}

// The hint with the evidence of the correction that recovered most, or
// none when none recovered anything (the cause is then among the tried).
std::optional<Hint> Tried(Hint hint, const std::vector<RepairCandidate>& candidates,
                          const std::vector<TrialResult>& results, const Scene& scene,
                          Named& named) {
  std::optional<std::size_t> best;
  for (std::size_t k = 0; k < results.size(); ++k) {
    if (!results[k].Recovers()) continue;
    const auto gain = [&results](std::size_t c) {
      return std::pair(results[c].corrected.confident, results[c].corrected.ended);
    };
    if (!best || gain(k) > gain(*best)) best = k;
  }
  if (!best) {
    named.tried.push_back(candidates.front().name);
    return std::nullopt;
  }
  const TrialResult& result = results[*best];
  if (!hint.text.empty() && hint.text.back() == '.') hint.text.pop_back();
  hint.text += "; corrected for " + candidates[*best].name + ", " + TriedWhere(scene.lossy) +
               Format(" gives %.0f frames that end in END (%.0f confident) against ",
                      static_cast<double>(result.corrected.ended),
                      static_cast<double>(result.corrected.confident)) +
               Format("%.0f (%.0f) as it is, and --repair writes the corrected recording.",
                      static_cast<double>(result.asItIs.ended),
                      static_cast<double>(result.asItIs.confident));
  return hint;
}

}  // namespace

std::vector<Hint> NameCauses(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                             const Diagnostics& d, const Experiment* experiment) {
  const Scene scene = MakeScene(analysis, facts, d);
  Named named;
  for (const Cause* cause : CauseTable()) {
    if (scene.allConfident && !cause->warning) continue;
    std::optional<Hint> hint = cause->find(scene, named);
    if (!hint) continue;
    hint->code = cause->code;
    if (experiment && scene.lost && !scene.lossy.empty() && !cause->fact) {
      const std::vector<RepairCandidate> candidates = OwnSampleCorrections(*cause, scene);
      if (!candidates.empty()) {
        hint = Tried(*hint, candidates, experiment->Run(candidates, scene.lossy), scene, named);
        if (!hint) continue;
      }
    }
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
