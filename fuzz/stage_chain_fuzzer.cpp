// Arbitrary bytes as samples, in calls of arbitrary sizes: the chain that
// the program runs (ProcessBlock, over bit masks) against the seven stages
// in their sample-by-sample forms. Each stage's block-at-a-time form is also
// run on its own, given what its sample-by-sample form is given, so that
// every stage's output is compared, not only the bytes at the end. After
// every call the outputs, the bits taken, the bytes written and the state
// of every stage must agree.
//
// Input: the samples, little-endian, from the front; each call's sample
// count (0 to 256) from the back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "demodulator/fast/bit_clock_bits.h"
#include "demodulator/fast/block_mask.h"
#include "demodulator/fast/coincidence_gate_bits.h"
#include "demodulator/fast/low_pass_filter_slicer_bits.h"
#include "demodulator/fast/pulse_stretcher_bits.h"
#include "demodulator/fast/zero_crossing_detector_bits.h"
#include "demodulator/stages/bit_clock.h"
#include "demodulator/stages/block.h"
#include "demodulator/stages/coincidence_gate.h"
#include "demodulator/stages/frame_synchronizer.h"
#include "demodulator/stages/low_pass_filter.h"
#include "demodulator/stages/pulse_stretcher.h"
#include "demodulator/stages/slicer.h"
#include "demodulator/stages/stage_chain.h"
#include "demodulator/stages/zero_crossing_detector.h"

namespace {

using Values = std::vector<std::int32_t>;

void Require(bool holds, const char* what, const char* where = "") {
  if (holds) return;
  std::fprintf(stderr, "differs: %s%s\n", what, where);
  std::abort();
}

// The mask of 0/1 values, with the bits past `count` clear as every block
// mask has them.
BlockMask ToMask(const Values& values) {
  BlockMask mask{};
  for (std::size_t k = 0; k < values.size(); ++k) {
    mask[k / 64] |= std::uint64_t{values[k] != 0} << (k % 64);
  }
  return mask;
}

template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The block form of the filter keeps the newest inputs as bits only, until
// the ring is needed: its state is compared as LowPassFilter would find it.
bool SameFilterState(LowPassFilterState a, LowPassFilterState b) {
  BringRingUpToDate(a);
  BringRingUpToDate(b);
  return a.writeIndex == b.writeIndex && SameBytes(a.history, b.history) &&
         SameBytes(a.recentBits, b.recentBits) && a.otherValuesLeft == b.otherValuesLeft;
}

void RequireSameState(const DemodulatorState& expected, const DemodulatorState& actual,
                      const char* where) {
  Require(SameBytes(expected.zeroCrossing, actual.zeroCrossing), "zero-crossing state", where);
  Require(SameBytes(expected.pulseStretcher, actual.pulseStretcher), "stretcher state", where);
  Require(SameBytes(expected.coincidenceGate, actual.coincidenceGate), "gate state", where);
  Require(SameFilterState(expected.lowPassFilter, actual.lowPassFilter), "filter state", where);
  Require(SameBytes(expected.bitClock, actual.bitClock), "bit clock state", where);
  Require(SameBytes(expected.bitRing, actual.bitRing), "bit ring", where);
  Require(SameBytes(expected.frameSynchronizer, actual.frameSynchronizer),
          "frame synchroniser state", where);
}

// One call of the sample-by-sample stages; returns each stage's output.
struct StageOutputs {
  Values marks, held, gate, decisions;
  int newBits;
};

StageOutputs ReferenceCall(DemodulatorState& state, const Values& samples, ByteSink& sink) {
  const std::size_t count = samples.size();
  StageOutputs out{Values(count), Values(count), Values(count), Values(count), 0};
  ZeroCrossingDetector(state.zeroCrossing, samples.data(), out.marks.data(), count);
  PulseStretcher(state.pulseStretcher, out.marks.data(), out.held.data(), count);
  CoincidenceGate(state.coincidenceGate, out.held.data(), out.gate.data(), count);
  LowPassFilter(state.lowPassFilter, out.gate.data(), out.decisions.data(), count);
  Slicer(out.decisions.data(), count);
  out.newBits = BitClock(state.bitClock, out.decisions.data(), count, state.bitRing);
  FrameSynchronizer(state.frameSynchronizer, out.newBits, state.bitRing, sink);
  return out;
}

// Each block form given its sample-by-sample form's input.
void CompareBlockForms(DemodulatorState& state, const Values& samples, const StageOutputs& expected,
                       ByteSink& sink) {
  const std::size_t count = samples.size();
  BlockMask mask;
  ZeroCrossingDetectorBits(state.zeroCrossing, samples.data(), count, mask);
  Require(mask == ToMask(expected.marks), "zero-crossing marks");
  PulseStretcherBits(state.pulseStretcher, ToMask(expected.marks), count, mask);
  Require(mask == ToMask(expected.held), "held marks");
  CoincidenceGateBits(state.coincidenceGate, ToMask(expected.held), count, mask);
  Require(mask == ToMask(expected.gate), "gate output");
  LowPassFilterSlicerBits(state.lowPassFilter, ToMask(expected.gate), count, mask);
  Require(mask == ToMask(expected.decisions), "slicer decisions");
  const int newBits =
      BitClockBits(state.bitClock, ToMask(expected.decisions), count, state.bitRing);
  Require(newBits == expected.newBits, "number of bits taken");
  FrameSynchronizer(state.frameSynchronizer, newBits, state.bitRing, sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  DemodulatorState reference{};
  DemodulatorState blockForms{};
  DemodulatorState program{};
  ByteCollector referenceBytes, blockFormBytes, programBytes;
  while (input.remaining_bytes() > 0) {
    const std::size_t wanted = input.ConsumeIntegralInRange<std::size_t>(0, kBlockSamples);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(4 * wanted);
    // Exactly the samples of this call, so that a read past them is caught.
    Values samples(bytes.size() / 4);
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = RawSample(&bytes[4 * k]);

    const StageOutputs expected = ReferenceCall(reference, samples, referenceBytes);
    CompareBlockForms(blockForms, samples, expected, blockFormBytes);
    ProcessBlock(program, samples.data(), samples.size(), programBytes);

    RequireSameState(reference, blockForms, " of the block forms");
    RequireSameState(reference, program, " of the program's chain");
    Require(blockFormBytes.bytes == referenceBytes.bytes, "bytes", " of the block forms");
    Require(programBytes.bytes == referenceBytes.bytes, "bytes", " of the program's chain");
  }
  return 0;
}
