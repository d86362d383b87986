#include "signalview/analysis/sample_shares.h"

namespace {

constexpr double kFullScale = 2147483648.0;

void EndZeroRun(SampleSharesState& state, std::int64_t end) {
  if (state.zeroRunStart < 0) return;
  const std::int64_t length = end - state.zeroRunStart;
  if (length >= kShortestZeroRun && state.zeroRuns.size() < kMostZeroRuns) {
    state.zeroRuns.push_back(ZeroRun{state.zeroRunStart, length});
  }
  state.zeroRunStart = -1;
}

}  // namespace

void CountSampleSharesOneByOne(SampleSharesState& state, const std::int32_t* samples,
                               std::size_t count, std::int64_t firstSample, bool tones) {
  state.samples += count;
  std::int64_t sum = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t x = samples[k];
    sum += x;
    if (x >= kFullScaleLevel || x <= -kFullScaleLevel) ++state.fullScale;
    if (x == 0) {
      ++state.zeros;
      state.zeroSinceSign = true;
      if (state.zeroRunStart < 0) state.zeroRunStart = firstSample + static_cast<std::int64_t>(k);
      continue;
    }
    EndZeroRun(state, firstSample + static_cast<std::int64_t>(k));
    const std::int32_t sign = x > 0 ? 1 : -1;
    if (sign > 0 && state.lastSign < 0 && tones) {
      ++state.rises;
      if (state.zeroSinceSign) ++state.risesThroughZero;
    }
    state.lastSign = sign;
    state.zeroSinceSign = false;
  }
  state.sum += static_cast<double>(sum) / kFullScale;
}

void CountSampleShares(SampleSharesState& state, const std::int32_t* samples, std::size_t count,
                       std::int64_t firstSample, bool tones) {
  // Nearly every block holds no exact zero and nothing at full scale: then
  // only the sum and the rises change, and a run of zeros before it ends at
  // its first sample. Loops without branches, which the compiler turns
  // into vector instructions.
  std::uint32_t special = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t x = samples[k];
    special |= static_cast<std::uint32_t>((x == 0) | (x >= kFullScaleLevel) | (x <= -kFullScaleLevel));
  }
  if (count == 0 || special != 0) {
    CountSampleSharesOneByOne(state, samples, count, firstSample, tones);
    return;
  }
  state.samples += count;
  std::int64_t sum = 0;
  std::uint32_t rises = 0;
  for (std::size_t k = 0; k < count; ++k) sum += samples[k];
  for (std::size_t k = 1; k < count; ++k) {
    rises += static_cast<std::uint32_t>((samples[k] > 0) & (samples[k - 1] < 0));
  }
  if (tones && samples[0] > 0 && state.lastSign < 0) {
    ++state.rises;
    if (state.zeroSinceSign) ++state.risesThroughZero;
  }
  if (tones) state.rises += rises;
  EndZeroRun(state, firstSample);
  state.lastSign = samples[count - 1] > 0 ? 1 : -1;
  state.zeroSinceSign = false;
  state.sum += static_cast<double>(sum) / kFullScale;
}

void EndSampleShares(SampleSharesState& state, std::int64_t sampleCount) {
  EndZeroRun(state, sampleCount);
}
