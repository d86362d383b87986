#include "signalview/analysis/stage_trace.h"

#include <algorithm>

#include "demodulator/stages/block.h"

namespace {

void AppendFlags(std::vector<std::uint8_t>& to, const std::int32_t* values, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) to.push_back(static_cast<std::uint8_t>(values[k] != 0));
}

}  // namespace

StageTrace TraceStretch(const TraceStart& start, const std::int32_t* samples, std::size_t count) {
  StageTrace trace;
  trace.firstSample = start.firstSample;
  trace.samples.assign(samples, samples + count);
  trace.marks.reserve(count);
  trace.held.reserve(count);
  trace.gate.reserve(count);
  trace.levels.reserve(count);
  trace.decisions.reserve(count);
  DemodulatorState state = start.state;
  std::int64_t bits = start.bitsBefore;
  std::int32_t block[kBlockSamples];
  for (std::size_t at = 0; at < count; at += kBlockSamples) {
    const std::size_t n = std::min(kBlockSamples, count - at);
    std::copy_n(samples + at, n, block);
    ZeroCrossingDetector(state.zeroCrossing, block, block, n);
    AppendFlags(trace.marks, block, n);
    PulseStretcher(state.pulseStretcher, block, block, n);
    AppendFlags(trace.held, block, n);
    CoincidenceGate(state.coincidenceGate, block, block, n);
    AppendFlags(trace.gate, block, n);
    LowPassFilter(state.lowPassFilter, block, block, n);
    trace.levels.insert(trace.levels.end(), block, block + n);
    Slicer(block, n);
    AppendFlags(trace.decisions, block, n);
    // One decision at a time tells where each bit is taken; the clock's
    // state carries from call to call, so the bits are those of one call.
    int newBits = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (BitClock(state.bitClock, block + k, 1, state.bitRing) == 1) {
        trace.bits.push_back(TracedBit{start.firstSample + static_cast<std::int64_t>(at + k), bits,
                                       static_cast<std::uint8_t>(BitAt(state.bitRing, 0))});
        ++bits;
        ++newBits;
      }
    }
    const FrameSynchronizerState before = state.frameSynchronizer;
    ByteCollector written;
    FrameSynchronizer(state.frameSynchronizer, newBits, state.bitRing, written);
    const FrameSynchronizerState& after = state.frameSynchronizer;
    // The newest bit has index bits - 1; a bit of age a has index bits - 1 - a.
    if (!before.inFrame && after.inFrame) trace.syncWords.push_back(bits - 1 - after.pendingAge);
    const std::int64_t firstAge = before.pendingAge + newBits;
    for (std::size_t b = 0; b < written.bytes.size(); ++b) {
      const bool last = b + 1 == written.bytes.size();
      trace.bytes.push_back(TracedByte{bits - 1 - (firstAge - 8 * static_cast<std::int64_t>(b)),
                                       written.bytes[b], last && before.inFrame && !after.inFrame});
    }
  }
  trace.bitsAfter = bits;
  return trace;
}
