#include "demodulator/stages/stage_chain.h"

#include "demodulator/fast/bit_clock_masks.h"
#include "demodulator/fast/block_mask.h"
#include "demodulator/fast/front_end_masks.h"
#include "demodulator/fast/low_pass_filter_bits.h"

void ProcessBlock(DemodulatorState& state, const std::int32_t* samples, std::size_t count,
                  ByteSink& sink) {
  // From the front end on every value is 0 or 1: the stages pass them on as
  // bits, each giving what its sample-by-sample form would; the filter hands
  // on the slicer's decisions, since nothing else reads its levels.
  BlockMask marks;
  BlockMask held;
  BlockMask gate;
  BlockMask decisions;
  ZeroCrossingMasks(state.zeroCrossing, samples, count, marks);
  PulseStretcherMasks(state.pulseStretcher, marks, count, held);
  CoincidenceGateMasks(state.coincidenceGate, held, count, gate);
  LowPassFilterDecisions(state.lowPassFilter, gate, count, decisions);
  const int newBits = BitClockMasks(state.bitClock, decisions, count, state.bitRing);
  FrameSynchronizer(state.frameSynchronizer, newBits, state.bitRing, sink);
}
