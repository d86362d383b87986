#include "demodulator/stages/stage_chain.h"

#include <iterator>

#include "demodulator/fast/bit_clock_bits.h"
#include "demodulator/fast/block_mask.h"
#include "demodulator/fast/coincidence_gate_bits.h"
#include "demodulator/fast/low_pass_filter_slicer_bits.h"
#include "demodulator/fast/pulse_stretcher_bits.h"
#include "demodulator/fast/zero_crossing_detector_bits.h"

namespace {

// The filter's level at `offset`: the taps over the block's inputs and the
// ones before it (`before`, the newest 128 in time order, bit 63 of word 1
// the newest), summed tap by tap as LowPassFilter does. With inputs of 0
// and 1 every product is the tap or zero, so this is its value exactly.
std::int32_t LevelAt(const std::uint64_t before[2], const BlockMask& input, std::size_t offset) {
  double sum = 0.0;
  for (std::size_t j = 0; j < kFilterTaps; ++j) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(offset) - static_cast<std::ptrdiff_t>(j);
    std::uint32_t bit;
    if (at >= 0) {
      bit = BitOf(input, static_cast<std::size_t>(at));
    } else {
      const std::size_t position = static_cast<std::size_t>(128 + at);
      bit = static_cast<std::uint32_t>(before[position / 64] >> (position % 64)) & 1;
    }
    sum += kFilterCoefficients[j] * static_cast<double>(bit);
  }
  return static_cast<std::int32_t>(sum * kFilterScale);
}

// The bit clock one decision at a time, which tells where it takes each
// bit; its result is BitClockBits's.
int TakeBits(BitClockState& clock, BitRing& ring, const BlockMask& decisions, std::size_t count,
             const std::uint64_t before[2], const BlockMask& input, BlockBits& bits) {
  bits.count = 0;
  int newBits = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t decision = static_cast<std::int32_t>(BitOf(decisions, k));
    if (BitClock(clock, &decision, 1, ring) != 1) continue;
    ++newBits;
    if (bits.count < std::size(bits.offsets)) {
      bits.offsets[bits.count] = k;
      bits.levels[bits.count] = LevelAt(before, input, k);
      ++bits.count;
    }
  }
  return newBits;
}

}  // namespace

void ProcessBlock(DemodulatorState& state, const std::int32_t* samples, std::size_t count,
                  ByteSink& sink, BlockBits* bits) {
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
  const std::uint64_t before[2] = {state.lowPassFilter.recentBits[0],
                                   state.lowPassFilter.recentBits[1]};
  LowPassFilterSlicerBits(state.lowPassFilter, gate, count, decisions);
  const int newBits =
      bits ? TakeBits(state.bitClock, state.bitRing, decisions, count, before, gate, *bits)
           : BitClockBits(state.bitClock, decisions, count, state.bitRing);
  FrameSynchronizer(state.frameSynchronizer, newBits, state.bitRing, sink);
}
