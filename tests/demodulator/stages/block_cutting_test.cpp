// Cutting the stream into calls of any size must change no output: every
// stage is run over seeded random streams once whole and once in random call
// sizes from 0 to 256 (in place, as the block loop runs it).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "demodulator/stages/bit_clock.h"
#include "demodulator/stages/coincidence_gate.h"
#include "demodulator/stages/frame_synchronizer.h"
#include "demodulator/stages/low_pass_filter.h"
#include "demodulator/stages/pulse_stretcher.h"
#include "demodulator/stages/slicer.h"
#include "demodulator/stages/stage_chain.h"
#include "demodulator/stages/zero_crossing_detector.h"
#include "tests/demodulator/stages/stage_test_support.h"

namespace {

std::size_t RandomCallSize(std::mt19937& random) {
  return std::uniform_int_distribution<std::size_t>(0, 256)(random);
}

template <typename State, typename Stage>
Samples RunInRandomCalls(Stage stage, Samples data, std::mt19937& random) {
  State state{};
  for (std::size_t pos = 0; pos < data.size();) {
    const std::size_t count = std::min(RandomCallSize(random), data.size() - pos);
    stage(state, data.data() + pos, data.data() + pos, count);
    pos += count;
  }
  return data;
}

// Runs of one sign (or of zeros) of random lengths, with random magnitudes
// up to the extremes, so that crossings come at every spacing.
Samples RandomSamples(std::mt19937& random, std::size_t length) {
  std::uniform_int_distribution<int> runLength(1, 30), kind(0, 9);
  std::uniform_int_distribution<std::int32_t> magnitude(1, 30000);
  std::bernoulli_distribution flip(0.8);
  Samples samples;
  bool positive = true;
  while (samples.size() < length) {
    positive = flip(random) ? !positive : positive;
    const int runKind = kind(random);
    for (int i = runLength(random); i > 0; --i) {
      std::int32_t value = magnitude(random);
      if (runKind == 0) value = 0;
      if (runKind == 1) value = INT32_MAX;
      samples.push_back(positive || runKind == 0 ? value : (runKind == 1 ? INT32_MIN : -value));
    }
  }
  samples.resize(length);
  return samples;
}

// The bits appended by each call, oldest first.
void AppendNewBits(const BitRing& ring, int count, Bits& bits) {
  for (int age = count - 1; age >= 0; --age)
    bits.push_back(BitAt(ring, static_cast<std::uint32_t>(age)));
}

Bits ClockInCalls(const Samples& decisions, std::mt19937* random) {
  BitClockState state{};
  BitRing ring{};
  Bits bits;
  for (std::size_t pos = 0; pos < decisions.size();) {
    const std::size_t count =
        std::min(random ? RandomCallSize(*random) : 256, decisions.size() - pos);
    const int taken = BitClock(state, decisions.data() + pos, count, ring);
    if (count == 256) {
      EXPECT_TRUE(taken == 6 || taken == 7) << taken << " bits at " << pos;
    }
    AppendNewBits(ring, taken, bits);
    pos += count;
  }
  return bits;
}

// A bit stream with frames (sync word, data, closing 7E) between random bits.
Bits RandomFramedBits(std::mt19937& random, int frames) {
  std::uniform_int_distribution<int> bit(0, 1), gap(0, 100), dataBytes(0, 12), byte(0, 255);
  Bits bits;
  for (int f = 0; f < frames; ++f) {
    for (int i = gap(random); i > 0; --i) bits.push_back(bit(random));
    bits = Concat({bits, BitsOf({0x7E, 0xAA, 0x92})});
    for (int i = dataBytes(random); i > 0; --i) {
      bits = Concat({bits, BitsOf({static_cast<std::uint8_t>(byte(random))})});
    }
    bits = Concat({bits, BitsOf({0x7E})});
  }
  return bits;
}

// Phase-continuous two-tone signal, 40 samples per bit at 48 kHz: 1200 Hz for
// a 1 bit, 1800 Hz for a 0 bit, with white noise.
Samples ToneSignal(const Bits& bits, std::mt19937& random) {
  const double pi = 3.14159265358979323846;
  std::normal_distribution<double> noise(0.0, 800.0);
  Samples samples;
  double phase = 0.0;
  for (const std::int32_t bit : bits) {
    const double frequency = bit ? 1200.0 : 1800.0;
    for (int i = 0; i < 40; ++i) {
      phase = std::fmod(phase + 2.0 * pi * frequency / 48000.0, 2.0 * pi);
      samples.push_back(
          static_cast<std::int32_t>(std::lround(8000.0 * std::sin(phase) + noise(random))));
    }
  }
  return samples;
}

class BlockCutting : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  std::mt19937 random{GetParam()};
};

TEST_P(BlockCutting, FrontEndAndFilterGiveTheSameOutput) {
  const Samples samples = RandomSamples(random, 30000);
  const Samples marks = RunInOneCall<ZeroCrossingState>(ZeroCrossingDetector, samples);
  const Samples held = RunInOneCall<PulseStretcherState>(PulseStretcher, marks);
  const Samples gate = RunInOneCall<CoincidenceGateState>(CoincidenceGate, held);
  const Samples levels = RunInOneCall<LowPassFilterState>(LowPassFilter, gate);

  EXPECT_TRUE(SameSequence(
      marks, RunInRandomCalls<ZeroCrossingState>(ZeroCrossingDetector, samples, random)));
  EXPECT_TRUE(
      SameSequence(held, RunInRandomCalls<PulseStretcherState>(PulseStretcher, marks, random)));
  EXPECT_TRUE(
      SameSequence(gate, RunInRandomCalls<CoincidenceGateState>(CoincidenceGate, held, random)));
  EXPECT_TRUE(
      SameSequence(levels, RunInRandomCalls<LowPassFilterState>(LowPassFilter, gate, random)));
}

TEST_P(BlockCutting, BitClockTakesTheSameBits) {
  // Decisions from random crossings: they change at every kind of spacing.
  const Samples samples = RandomSamples(random, 30000);
  Samples decisions = RunInOneCall<LowPassFilterState>(
      LowPassFilter, RunInOneCall<CoincidenceGateState>(
                         CoincidenceGate, RunInOneCall<PulseStretcherState>(
                                              PulseStretcher, RunInOneCall<ZeroCrossingState>(
                                                                  ZeroCrossingDetector, samples))));
  Slicer(decisions.data(), decisions.size());

  const Bits inBlocks = ClockInCalls(decisions, nullptr);
  EXPECT_GE(inBlocks.size(), 30000u / 41);
  EXPECT_TRUE(SameSequence(inBlocks, ClockInCalls(decisions, &random)));
}

TEST_P(BlockCutting, FrameSynchronizerWritesTheSameBytes) {
  const Bits bits = RandomFramedBits(random, 20);
  std::uniform_int_distribution<int> groupSize(0, 7);
  std::vector<int> randomGroups(bits.size());
  for (int& size : randomGroups) size = groupSize(random);

  const Bytes inSevens = SynchronizeBits(bits, {7});
  ASSERT_GE(inSevens.size(), 4u);
  EXPECT_TRUE(SameSequence(inSevens, SynchronizeBits(bits, randomGroups)));
}

TEST_P(BlockCutting, WholeChainWritesTheSameBytes) {
  const Bits frame = BitsOf({0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x7E});
  Bits bits = Bits(100, 1);
  for (int f = 0; f < 3; ++f)
    bits = Concat({bits, Bits{0, 1, 0, 1, 0, 1, 0, 1}, frame, RandomFramedBits(random, 1)});
  bits = Concat({bits, Bits(20, 1)});
  const Samples samples = ToneSignal(bits, random);

  DemodulatorState blockState{};
  ByteCollector blockSink;
  Samples block(256);
  for (std::size_t pos = 0; pos < samples.size(); pos += 256) {
    const std::size_t count = std::min<std::size_t>(256, samples.size() - pos);
    std::copy_n(samples.begin() + pos, count, block.begin());
    ProcessBlock(blockState, block.data(), count, blockSink);
  }
  ASSERT_GE(blockSink.bytes.size(), 3u);
  EXPECT_EQ(Bytes(blockSink.bytes.begin(), blockSink.bytes.begin() + 3), (Bytes{0x7E, 0xAA, 0x92}));

  DemodulatorState cutState{};
  ByteCollector cutSink;
  Samples stream = samples;
  for (std::size_t pos = 0; pos < stream.size();) {
    const std::size_t count = std::min(RandomCallSize(random), stream.size() - pos);
    ProcessBlock(cutState, stream.data() + pos, count, cutSink);
    pos += count;
  }
  EXPECT_TRUE(SameSequence(blockSink.bytes, cutSink.bytes));
}

// The bits a block reports are where the sample-by-sample stages take
// them, at the filter levels they compute, and asking for them changes no
// byte.
TEST_P(BlockCutting, ReportedBitsAreTheSampleBySampleOnes) {
  const Samples samples = ToneSignal(RandomFramedBits(random, 10), random);
  DemodulatorState plain{};
  DemodulatorState reported{};
  DemodulatorState reference{};
  ByteCollector plainSink;
  ByteCollector reportedSink;
  std::size_t bits = 0;
  for (std::size_t pos = 0; pos < samples.size(); pos += 256) {
    const std::size_t count = std::min<std::size_t>(256, samples.size() - pos);
    Samples block(samples.begin() + static_cast<std::ptrdiff_t>(pos),
                  samples.begin() + static_cast<std::ptrdiff_t>(pos + count));
    ProcessBlock(plain, block.data(), count, plainSink);
    BlockBits report;
    ProcessBlock(reported, block.data(), count, reportedSink, &report);

    ZeroCrossingDetector(reference.zeroCrossing, block.data(), block.data(), count);
    PulseStretcher(reference.pulseStretcher, block.data(), block.data(), count);
    CoincidenceGate(reference.coincidenceGate, block.data(), block.data(), count);
    Samples levels(count);
    LowPassFilter(reference.lowPassFilter, block.data(), levels.data(), count);
    Samples decisions = levels;
    Slicer(decisions.data(), count);
    std::vector<std::size_t> offsets;
    std::vector<std::int32_t> bitLevels;
    for (std::size_t k = 0; k < count; ++k) {
      if (BitClock(reference.bitClock, &decisions[k], 1, reference.bitRing) != 1) continue;
      offsets.push_back(k);
      bitLevels.push_back(levels[k]);
    }
    ASSERT_EQ(report.count, offsets.size()) << pos;
    for (std::size_t b = 0; b < report.count; ++b) {
      EXPECT_EQ(report.offsets[b], offsets[b]);
      EXPECT_EQ(report.levels[b], bitLevels[b]);
    }
    bits += report.count;
  }
  EXPECT_GT(bits, samples.size() / 41);
  EXPECT_TRUE(SameSequence(plainSink.bytes, reportedSink.bytes));
  EXPECT_GE(plainSink.bytes.size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlockCutting, ::testing::Values(1u, 2u, 3u));

}  // namespace
