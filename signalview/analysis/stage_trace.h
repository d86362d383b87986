#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/stage_chain.h"

// Where a stretch begins: the state of every stage before its first sample,
// which lies on a block boundary, and how many bits had been taken by then.
struct TraceStart {
  DemodulatorState state;
  std::int64_t firstSample;
  std::int64_t bitsBefore;
};

struct TracedBit {
  std::int64_t sample;  // the sampling instant
  std::int64_t index;   // counted from the first bit of the recording
  std::uint8_t value;
};

// A byte that the frame synchroniser wrote, with the index of its first bit.
struct TracedByte {
  std::int64_t firstBit;
  std::uint8_t value;
  bool endsFrame;  // the byte that completes a row of six 1 bits
};

// What every stage computed for each sample of a stretch.
struct StageTrace {
  std::int64_t firstSample = 0;
  std::vector<std::int32_t> samples;
  std::vector<std::uint8_t> marks;      // zero-crossing detector
  std::vector<std::uint8_t> held;       // pulse stretcher
  std::vector<std::uint8_t> gate;       // coincidence gate
  std::vector<std::int32_t> levels;     // low-pass filter
  std::vector<std::uint8_t> decisions;  // slicer
  std::vector<TracedBit> bits;
  std::vector<std::int64_t> syncWords;  // index of each sync word's first bit
  std::vector<TracedByte> bytes;
  std::int64_t bitsAfter = 0;
};

// Runs the sample-by-sample stages over `count` samples from `start` on,
// cut into blocks as the demodulator cuts its input (the frame
// synchroniser's results depend on that), so that the values are the
// demodulator's own.
StageTrace TraceStretch(const TraceStart& start, const std::int32_t* samples, std::size_t count);
