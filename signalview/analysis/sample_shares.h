#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Counts of samples that the zero-crossing detector treats specially:
// samples of exactly 0, after which a rise is never marked, and samples at
// full scale (within the last step of 8-bit audio), where a clipped
// recording sits. The rises are counted only where the block holds tones:
// the dither of a silent stretch passes through 0 all the time and harms
// nothing. Runs of exact zeros long enough to be a dropout are kept.
constexpr std::int32_t kFullScaleLevel = 2147483647 - 16777215;  // 2^31 - 2^24
constexpr std::int64_t kShortestZeroRun = 48;                    // 1 ms
constexpr std::size_t kMostZeroRuns = 4096;

struct ZeroRun {
  std::int64_t start;
  std::int64_t length;
};

struct SampleSharesState {
  std::uint64_t samples = 0;
  std::uint64_t zeros = 0;
  std::uint64_t fullScale = 0;
  std::uint64_t rises = 0;             // from a negative sample to a positive one
  std::uint64_t risesThroughZero = 0;  // with exact zeros between, unmarked
  std::int32_t lastSign = 0;           // of the newest sample other than 0
  bool zeroSinceSign = false;
  double sum = 0;                  // of the samples, in full-scale units
  std::int64_t zeroRunStart = -1;  // first sample of the current run of zeros
  std::vector<ZeroRun> zeroRuns;   // the first kMostZeroRuns, in order
};

// `firstSample`: the index of samples[0]; `tones`: the block holds tones.
// One by one is the plain form; the other, which gives the same, takes a
// block without exact zeros or samples at full scale at once.
void CountSampleSharesOneByOne(SampleSharesState& state, const std::int32_t* samples,
                               std::size_t count, std::int64_t firstSample, bool tones);
void CountSampleShares(SampleSharesState& state, const std::int32_t* samples, std::size_t count,
                       std::int64_t firstSample, bool tones);

// Ends the run of zeros that reaches the end of the recording.
void EndSampleShares(SampleSharesState& state, std::int64_t sampleCount);
