#include "demodulator/stages/stage_chain.h"

#include "demodulator/fast/bit_clock_bits.h"
#include "demodulator/fast/block_mask.h"
#include "demodulator/fast/coincidence_gate_bits.h"
#include "demodulator/fast/low_pass_filter_slicer_bits.h"
#include "demodulator/fast/pulse_stretcher_bits.h"
#include "demodulator/fast/zero_crossing_detector_bits.h"

void ProcessBlock(DemodulatorState& state, const std::int32_t* samples, std::size_t count,
                  ByteSink& sink) {
  // From the front end on every value is 0 or 1: the stages pass them on as
  // bits, each giving what its sample-by-sample form would; the filter hands
  // on the slicer's decisions, since nothing else reads its levels.
  BlockMask marks;
  BlockMask held;
  BlockMask gate;
  BlockMask decisions;
  ZeroCrossingDetectorBits(state.zeroCrossing, samples, count, marks);
  PulseStretcherBits(state.pulseStretcher, marks, count, held);
  CoincidenceGateBits(state.coincidenceGate, held, count, gate);
  LowPassFilterSlicerBits(state.lowPassFilter, gate, count, decisions);
  const int newBits = BitClockBits(state.bitClock, decisions, count, state.bitRing);
  FrameSynchronizer(state.frameSynchronizer, newBits, state.bitRing, sink);
}
