#include "demodulator_state.h"

void ProcessBlock(DemodulatorState& state, std::int32_t* samples, std::size_t count,
                  ByteSink& sink) {
  ZeroCrossingDetector(state.zeroCrossing, samples, samples, count);
  PulseStretcher(state.pulseStretcher, samples, samples, count);
  CoincidenceGate(state.coincidenceGate, samples, samples, count);
  LowPassFilter(state.lowPassFilter, samples, samples, count);
  Slicer(samples, count);
  const int newBits = BitClock(state.bitClock, samples, count, state.bitRing);
  FrameSynchronizer(state.frameSynchronizer, newBits, state.bitRing, sink);
}
