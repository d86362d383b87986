#include "signalview/analysis/diagnosis/tone_levels.h"

#include <cmath>

namespace {

// The filter's taps span 128 samples: a decision reflects the samples
// about 64 before it. Only decisions that have held for most of a bit (40
// samples) count, and the sample from the middle of that hold, so that a
// sample is not taken for the wrong tone at a change.
constexpr std::size_t kFilterDelay = 64;
constexpr std::size_t kSteady = 30;
constexpr double kFewestSamples = 1000;

}  // namespace

void MeasureToneLevels(ToneLevelsState& state, const StageTrace& trace) {
  const std::size_t count = trace.decisions.size();
  if (count < kFilterDelay + kSteady) return;
  // A stretch counts only where both tones came: hiss reads as one steady
  // upper tone, a carrier as one lower tone, and neither is the other
  // tone's level.
  double power[2] = {0, 0};
  double samples[2] = {0, 0};
  std::size_t sameFor = 0;  // decisions before k equal to it
  for (std::size_t k = 1; k < count; ++k) {
    sameFor = trace.decisions[k] == trace.decisions[k - 1] ? sameFor + 1 : 0;
    if (sameFor < kSteady || k < kFilterDelay + kSteady) continue;
    const std::size_t at = k - kFilterDelay - kSteady / 2;
    const double x = static_cast<double>(trace.samples[at]) / 2147483648.0;
    const int decision = trace.decisions[k] != 0 ? 1 : 0;
    power[decision] += x * x;
    samples[decision] += 1;
  }
  if (samples[0] == 0 || samples[1] == 0) return;
  for (int d = 0; d < 2; ++d) {
    state.power[d] += power[d];
    state.samples[d] += samples[d];
  }
}

std::optional<double> ToneBalanceDb(const ToneLevelsState& state) {
  if (state.samples[0] < kFewestSamples || state.samples[1] < kFewestSamples) return std::nullopt;
  const double lower = state.power[0] / state.samples[0];
  const double upper = state.power[1] / state.samples[1];
  if (lower <= 0 || upper <= 0) return std::nullopt;
  return 10 * std::log10(lower / upper);
}
