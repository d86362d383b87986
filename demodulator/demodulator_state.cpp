#include "demodulator_state.h"

#include "bit_clock_masks.h"
#include "block_mask.h"
#include "front_end_masks.h"
#include "low_pass_filter_bits.h"

void ProcessBlock(DemodulatorState& state, std::int32_t* samples, std::size_t count,
                  ByteSink& sink) {
  // Between the front end and the slicer every value is 0 or 1: the stages
  // pass them on as bits, each giving what its sample-by-sample form would.
  BlockMask marks;
  BlockMask held;
  BlockMask gate;
  BlockMask decisions;
  ZeroCrossingMasks(state.zeroCrossing, samples, count, marks);
  PulseStretcherMasks(state.pulseStretcher, marks, count, held);
  CoincidenceGateMasks(state.coincidenceGate, held, count, gate);
  LowPassFilterBits(state.lowPassFilter, gate, count, samples);
  SlicerMask(samples, count, decisions);
  const int newBits = BitClockMasks(state.bitClock, decisions, count, state.bitRing);
  FrameSynchronizer(state.frameSynchronizer, newBits, state.bitRing, sink);
}
