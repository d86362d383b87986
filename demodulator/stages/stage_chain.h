#pragma once

#include <cstddef>
#include <cstdint>

#include "demodulator/stages/bit_clock.h"
#include "demodulator/stages/byte_sink.h"
#include "demodulator/stages/coincidence_gate.h"
#include "demodulator/stages/frame_synchronizer.h"
#include "demodulator/stages/low_pass_filter.h"
#include "demodulator/stages/pulse_stretcher.h"
#include "demodulator/stages/slicer.h"
#include "demodulator/stages/zero_crossing_detector.h"

// The state of every stage; all zero at the start of a run (value-initialise
// it) and never reset in between.
struct DemodulatorState {
  ZeroCrossingState zeroCrossing;
  PulseStretcherState pulseStretcher;
  CoincidenceGateState coincidenceGate;
  LowPassFilterState lowPassFilter;
  BitClockState bitClock;
  BitRing bitRing;
  FrameSynchronizerState frameSynchronizer;
};

// Where the bit clock took the bits of a block, and the low-pass filter's
// level at each of those sampling instants (a bit period is at least 38
// samples, so a block holds at most 7).
struct BlockBits {
  std::size_t count = 0;
  std::size_t offsets[8];  // within the block
  std::int32_t levels[8];
};

// Runs the seven stages in order over `count` samples (at most one block);
// completed frame bytes go to the sink. With `bits`, also says where the
// bits were taken and at which levels, exactly as the sample-by-sample
// stages would, at a fraction of their cost.
void ProcessBlock(DemodulatorState& state, const std::int32_t* samples, std::size_t count,
                  ByteSink& sink, BlockBits* bits = nullptr);
