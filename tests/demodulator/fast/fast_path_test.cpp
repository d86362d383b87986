// The block-at-a-time forms of the stages against their sample-by-sample
// forms: the same outputs and the same state, whatever the input, the call
// sizes and the order in which the two forms take turns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "demodulator/fast/bit_clock_bits.h"
#include "demodulator/fast/coincidence_gate_bits.h"
#include "demodulator/fast/fixed_point_levels.h"
#include "demodulator/fast/kernels.h"
#include "demodulator/fast/pulse_stretcher_bits.h"
#include "demodulator/fast/sign_masks.h"
#include "demodulator/fast/zero_crossing_detector_bits.h"
#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
#include "tests/demodulator/stages/stage_test_support.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

BlockMask ToMask(const std::int32_t* values, std::size_t count) {
  BlockMask mask{};
  for (std::size_t k = 0; k < count; ++k) mask[k / 64] |= std::uint64_t(values[k] != 0) << (k % 64);
  return mask;
}

Samples FromMask(const BlockMask& mask, std::size_t count) {
  Samples values(count);
  for (std::size_t k = 0; k < count; ++k) values[k] = static_cast<std::int32_t>(BitOf(mask, k));
  return values;
}

std::size_t CallSize(std::mt19937& random) {
  return std::uniform_int_distribution<std::size_t>(0, kBlockSamples)(random);
}

// Runs of random lengths, signs and magnitudes, with zeros and the extremes.
Samples RandomSamples(std::mt19937& random, std::size_t length) {
  std::uniform_int_distribution<int> runLength(1, 25), kind(0, 7);
  Samples samples;
  bool positive = true;
  while (samples.size() < length) {
    positive = !positive;
    const int runKind = kind(random);
    for (int i = runLength(random); i > 0; --i) {
      const std::int32_t magnitude =
          std::uniform_int_distribution<std::int32_t>(1, 1 << 20)(random);
      samples.push_back(runKind == 0   ? 0
                        : runKind == 1 ? (positive ? INT32_MAX : INT32_MIN)
                                       : (positive ? magnitude : -magnitude));
    }
  }
  samples.resize(length);
  return samples;
}

// 0/1 runs of random lengths, so that windows of every density occur.
Samples RandomBinary(std::mt19937& random, std::size_t length, int longestRun) {
  std::uniform_int_distribution<int> runLength(1, longestRun);
  Samples values;
  std::int32_t value = 0;
  while (values.size() < length) {
    value ^= 1;
    values.insert(values.end(), static_cast<std::size_t>(runLength(random)), value);
  }
  values.resize(length);
  return values;
}

Samples GeneratedSignal(const ToneSignalOptions& options) {
  const std::vector<std::uint8_t> raw = EncodeRawS32(GenerateToneSignal(
      {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x7E, 0xFF, 0x7E, 0xAA, 0x92, 0x55, 0x7E},
      options));
  Samples samples(raw.size() / 4);
  for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = RawSample(&raw[4 * k]);
  return samples;
}

// The gate output of a whole stream, sample by sample.
Samples GateOutput(const Samples& samples) {
  ZeroCrossingState crossing{};
  PulseStretcherState stretcher{};
  CoincidenceGateState gate{};
  Samples values = samples;
  ZeroCrossingDetector(crossing, values.data(), values.data(), values.size());
  PulseStretcher(stretcher, values.data(), values.data(), values.size());
  CoincidenceGate(gate, values.data(), values.data(), values.size());
  return values;
}

// The kernels of a table that this processor can run.
template <typename Function, std::size_t size>
std::vector<Kernel<Function>> AvailableKernels(const Kernel<Function> (&table)[size]) {
  std::vector<Kernel<Function>> available;
  for (const Kernel<Function>& kernel : table) {
    if (ProcessorHas(kernel.instructionSet)) available.push_back(kernel);
  }
  return available;
}

// The filter and slicer over bits in random calls, in each kernel, against
// the ordinary sum over the whole stream, sliced.
void ExpectDecisionsMatchTheOrdinarySum(const Samples& input, std::mt19937& random) {
  LowPassFilterState referenceState{};
  Samples expected(input.size());
  LowPassFilter(referenceState, input.data(), expected.data(), input.size());
  Slicer(expected.data(), expected.size());
  for (const auto& kernel : AvailableKernels(kLowPassFilterSlicerKernels)) {
    LowPassFilterState state{};
    Samples decisions;
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t count = std::min(CallSize(random), input.size() - at);
      BlockMask mask;
      kernel.run(state, ToMask(input.data() + at, count), count, mask);
      const Samples part = FromMask(mask, count);
      decisions.insert(decisions.end(), part.begin(), part.end());
      at += count;
    }
    EXPECT_TRUE(SameSequence(expected, decisions)) << kernel.name;
  }
}

TEST(SignMasks, EveryKernelAgreesWithThePortableOne) {
  std::mt19937 random(2);
  for (int round = 0; round < 200; ++round) {
    const std::size_t count = CallSize(random);
    const Samples values = RandomSamples(random, count);
    BlockMask positive, negative, positiveExpected, negativeExpected;
    SignMasksPortable(values.data(), count, positiveExpected, negativeExpected);
    SignMasks(values.data(), count, positive, negative);
    ASSERT_EQ(positive, positiveExpected) << count;
    ASSERT_EQ(negative, negativeExpected) << count;
    for (const auto& kernel : AvailableKernels(kSignMasksKernels)) {
      kernel.run(values.data(), count, positive, negative);
      ASSERT_EQ(positive, positiveExpected) << kernel.name << ", " << count;
      ASSERT_EQ(negative, negativeExpected) << kernel.name << ", " << count;
    }
    Int16Lanes eight;
    for (int r = 0; r < 8; ++r) eight[r] = static_cast<std::int16_t>(random());
    ASSERT_EQ(SignBits(eight), SignBitsPortable(eight));
  }
}

TEST(FastFrontEnd, MasksGiveWhatTheStagesGive) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    std::mt19937 random(seed);
    const Samples samples = RandomSamples(random, 100000);
    ZeroCrossingState crossing{}, crossingMasks{};
    PulseStretcherState stretcher{}, stretcherMasks{};
    CoincidenceGateState gate{}, gateMasks{};
    std::bernoulli_distribution useMasks(0.7);
    for (std::size_t at = 0; at < samples.size();) {
      const std::size_t count = std::min(CallSize(random), samples.size() - at);
      Samples marks(samples.begin() + at, samples.begin() + at + count);
      Samples held(count), open(count);
      ZeroCrossingDetector(crossing, marks.data(), marks.data(), count);
      PulseStretcher(stretcher, marks.data(), held.data(), count);
      CoincidenceGate(gate, held.data(), open.data(), count);
      if (useMasks(random)) {
        BlockMask markMask, heldMask, openMask;
        ZeroCrossingDetectorBits(crossingMasks, samples.data() + at, count, markMask);
        PulseStretcherBits(stretcherMasks, markMask, count, heldMask);
        CoincidenceGateBits(gateMasks, heldMask, count, openMask);
        ASSERT_TRUE(SameSequence(marks, FromMask(markMask, count))) << "at " << at;
        ASSERT_TRUE(SameSequence(held, FromMask(heldMask, count))) << "at " << at;
        ASSERT_TRUE(SameSequence(open, FromMask(openMask, count))) << "at " << at;
      } else {  // the sample-by-sample forms carry on from the masks' state
        Samples copy(samples.begin() + at, samples.begin() + at + count);
        ZeroCrossingDetector(crossingMasks, copy.data(), copy.data(), count);
        PulseStretcher(stretcherMasks, copy.data(), copy.data(), count);
        CoincidenceGate(gateMasks, copy.data(), copy.data(), count);
        ASSERT_TRUE(SameSequence(open, copy)) << "at " << at;
      }
      at += count;
    }
  }
}

TEST(FastFilter, DecidesAsTheOrdinarySumOnZerosAndOnes) {
  std::mt19937 random(11);
  for (const int longestRun : {1, 3, 20, 120}) {
    ExpectDecisionsMatchTheOrdinarySum(RandomBinary(random, 200000, longestRun), random);
  }
  for (const double snr : {40.0, 12.0, 6.0}) {
    ToneSignalOptions options;
    options.snrDb = snr;
    ExpectDecisionsMatchTheOrdinarySum(GateOutput(GeneratedSignal(options)), random);
  }
}

// Windows whose exact level lies within half a level of the slicing level,
// where the fixed-point sum cannot decide: each followed by 101 zeros, so
// that it ends up under every tap position.
TEST(FastFilter, DecidesAsTheOrdinarySumNextToTheSlicingLevel) {
  std::mt19937_64 random(5);
  Samples stream;
  int found = 0;
  for (int tries = 0; tries < 2000000 && found < 200; ++tries) {
    const std::uint64_t low = random(), high = random();
    long double level = 0;
    for (std::size_t j = 0; j < kFilterTaps; ++j) {
      const bool one = ((j < 64 ? low >> j : high >> (j - 64)) & 1) != 0;
      if (one) level += static_cast<long double>(kFilterCoefficients[j]) * 1024;
    }
    if (std::fabs(level - kSlicingLevel) > 0.5L) continue;
    ++found;
    for (std::size_t j = kFilterTaps; j-- > 0;) {
      stream.push_back(((j < 64 ? low >> j : high >> (j - 64)) & 1) != 0);
    }
    stream.insert(stream.end(), 101, 0);
  }
  ASSERT_GE(found, 100);
  std::mt19937 calls(3);
  ExpectDecisionsMatchTheOrdinarySum(stream, calls);
}

// Blocks with other values go through the ordinary sum, the rest through
// the bits, on one state: the decisions are those of the ordinary sum.
TEST(FastFilter, TakesTurnsWithTheOrdinarySum) {
  for (const auto& kernel : AvailableKernels(kLowPassFilterSlicerKernels)) {
    std::mt19937 random(8);
    Samples input = RandomBinary(random, 60000, 30);
    std::uniform_int_distribution<std::size_t> position(0, input.size() - 1);
    for (int i = 0; i < 30; ++i) input[position(random)] = i % 3 == 0 ? -1 : i % 3 == 1 ? 2 : 70000;
    LowPassFilterState referenceState{};
    Samples expected(input.size());
    LowPassFilter(referenceState, input.data(), expected.data(), input.size());
    Slicer(expected.data(), expected.size());

    LowPassFilterState state{};
    std::bernoulli_distribution useOrdinarySum(0.3);
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t count = std::min(CallSize(random), input.size() - at);
      const bool binary = std::all_of(input.begin() + at, input.begin() + at + count,
                                      [](std::int32_t x) { return x == 0 || x == 1; });
      Samples decisions(input.begin() + at, input.begin() + at + count);
      if (!binary || useOrdinarySum(random)) {
        LowPassFilter(state, decisions.data(), decisions.data(), count);
        Slicer(decisions.data(), count);
      } else {
        BlockMask mask;
        kernel.run(state, ToMask(decisions.data(), count), count, mask);
        decisions = FromMask(mask, count);
      }
      ASSERT_TRUE(
          SameSequence(Samples(expected.begin() + at, expected.begin() + at + count), decisions))
          << "at " << at << ", " << kernel.name;
      at += count;
    }
  }
}

TEST(FastBitClock, TakesTheBitsOfTheSampleBySampleClock) {
  std::mt19937 random(21);
  for (const int longestRun : {2, 25, 60}) {
    const Samples decisions = RandomBinary(random, 200000, longestRun);
    BitClockState state{}, stateMasks{};
    BitRing ring{}, ringMasks{};
    std::bernoulli_distribution useMasks(0.7);
    for (std::size_t at = 0; at < decisions.size();) {
      const std::size_t count = std::min(CallSize(random), decisions.size() - at);
      const int expected = BitClock(state, decisions.data() + at, count, ring);
      const int taken =
          useMasks(random)
              ? BitClockBits(stateMasks, ToMask(decisions.data() + at, count), count, ringMasks)
              : BitClock(stateMasks, decisions.data() + at, count, ringMasks);
      ASSERT_EQ(taken, expected) << "at " << at;
      ASSERT_EQ(ringMasks.writeIndex, ring.writeIndex);
      for (int age = 0; age < taken; ++age) ASSERT_EQ(BitAt(ringMasks, age), BitAt(ring, age));
      at += count;
    }
  }
}

// The seven stages in their sample-by-sample forms, block by block.
Bytes ReferenceChain(const Samples& samples) {
  ZeroCrossingState crossing{};
  PulseStretcherState stretcher{};
  CoincidenceGateState gate{};
  LowPassFilterState filter{};
  BitClockState clock{};
  BitRing ring{};
  FrameSynchronizerState synchronizer{};
  ByteCollector sink;
  for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
    const std::size_t count = std::min(kBlockSamples, samples.size() - at);
    Samples block(samples.begin() + at, samples.begin() + at + count);
    ZeroCrossingDetector(crossing, block.data(), block.data(), count);
    PulseStretcher(stretcher, block.data(), block.data(), count);
    CoincidenceGate(gate, block.data(), block.data(), count);
    LowPassFilter(filter, block.data(), block.data(), count);
    Slicer(block.data(), count);
    FrameSynchronizer(synchronizer, BitClock(clock, block.data(), count, ring), ring, sink);
  }
  return sink.bytes;
}

TEST(FastChain, WritesTheBytesOfTheReferenceStages) {
  std::mt19937 random(4);
  std::vector<Samples> inputs = {RandomSamples(random, 300000)};
  for (const double snr : {100.0, 15.0, 11.0, 8.0}) {
    for (const double ppm : {0.0, 3000.0}) {
      ToneSignalOptions options;
      options.snrDb = snr;
      options.clockErrorPpm = ppm;
      options.repetitions = 4;
      inputs.push_back(GeneratedSignal(options));
    }
  }
  for (const Samples& samples : inputs) {
    DemodulatorState state{};
    ByteCollector sink;
    Samples block(kBlockSamples);
    for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
      const std::size_t count = std::min(kBlockSamples, samples.size() - at);
      std::copy_n(samples.begin() + at, count, block.begin());
      ProcessBlock(state, block.data(), count, sink);
    }
    EXPECT_TRUE(SameSequence(ReferenceChain(samples), sink.bytes));
  }
}

}  // namespace
