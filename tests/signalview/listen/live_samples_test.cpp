// How listening turns datagrams and the wall clock into samples and gaps:
// RTP datagrams put back in order, the lost ones told as gaps of their
// length, and a clock that tells a stall from a burst.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "signalview/listen/datagram_samples.h"
#include "signalview/listen/gap_clock.h"

namespace {

// What the samples and gaps come out as: each sample's value, a gap as -N.
class Collected final : public LiveSamplesOut {
 public:
  void Samples(const std::int32_t* samples, std::size_t count) override {
    for (std::size_t k = 0; k < count; ++k) out.push_back(samples[k] >> 16);
  }
  void Gap(std::int64_t missing) override { out.push_back(-missing); }
  std::vector<std::int64_t> out;
};

// An RTP datagram of two 16-bit little-endian samples, numbered `sequence`,
// whose samples are sequence * 10 and sequence * 10 + 1.
std::vector<std::uint8_t> Datagram(std::uint16_t sequence, std::uint32_t timestamp) {
  std::vector<std::uint8_t> datagram = {
      0x80, 96, static_cast<std::uint8_t>(sequence >> 8), static_cast<std::uint8_t>(sequence),
      static_cast<std::uint8_t>(timestamp >> 24), static_cast<std::uint8_t>(timestamp >> 16),
      static_cast<std::uint8_t>(timestamp >> 8), static_cast<std::uint8_t>(timestamp),
      0, 0, 0, 1};
  for (const int value : {(sequence % 100) * 10, (sequence % 100) * 10 + 1}) {
    datagram.push_back(static_cast<std::uint8_t>(value));
    datagram.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  return datagram;
}

TEST(DatagramSamples, RtpDatagramsComeOutInOrderWithTheLostOnesAsGaps) {
  struct Case {
    const char* what;
    std::vector<int> arrivals;  // sequence numbers, as they come
    std::vector<std::int64_t> out;
  };
  const Case cases[] = {
      {"in order", {1, 2, 3}, {10, 11, 20, 21, 30, 31}},
      {"a pair swapped", {1, 3, 2, 4}, {10, 11, 20, 21, 30, 31, 40, 41}},
      {"one lost", {1, 2, 4}, {10, 11, 20, 21, -2, 40, 41}},
      {"one late, then one lost", {1, 4, 2}, {10, 11, 20, 21, -2, 40, 41}},
      {"one twice", {1, 2, 2, 3}, {10, 11, 20, 21, 30, 31}},
      // Held back for more than the reorder depth, the missing one is
      // given up; when it comes after all it is thrown away.
      {"given up, then too late",
       {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2},
       {10, 11, -2, 30, 31, 40, 41, 50, 51, 60, 61, 70, 71, 80, 81, 90, 91, 100, 101, 110, 111}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    DatagramLayout layout;
    layout.rtp = true;
    DatagramSamples samples(layout);
    Collected collected;
    for (const int sequence : test.arrivals) {
      const std::vector<std::uint8_t> datagram =
          Datagram(static_cast<std::uint16_t>(sequence), static_cast<std::uint32_t>(2 * sequence));
      samples.Add(datagram.data(), datagram.size(), collected);
    }
    samples.Flush(collected, true);
    EXPECT_EQ(collected.out, test.out);
  }
}

TEST(DatagramSamples, SequenceNumbersWrapAround) {
  DatagramSamples samples(DatagramLayout{DatagramLayout::Encoding::kS16Le, 48000, 1, true});
  Collected collected;
  for (const std::uint16_t sequence : {65534, 65535, 0, 1}) {
    const auto datagram = Datagram(sequence, 2u * sequence);
    samples.Add(datagram.data(), datagram.size(), collected);
  }
  samples.Flush(collected, true);
  EXPECT_EQ(collected.out, (std::vector<std::int64_t>{340, 341, 350, 351, 0, 1, 10, 11}));
  EXPECT_EQ(samples.discarded(), 0u);
}

// Channels mixed into one, as SoX mixes them for the Demodulator; other
// encodings read as they are laid out.
TEST(DatagramSamples, LayoutsAndChannels) {
  struct Case {
    const char* format;
    std::vector<std::uint8_t> datagram;
    std::vector<std::int64_t> out;
  };
  const Case cases[] = {
      {"s16le:48000:2", {0x10, 0x00, 0x30, 0x00, 0xFF, 0xFF, 0xFD, 0xFF}, {0x20, -2}},
      {"s16be", {0x01, 0x02}, {0x0102}},
      {"s32le", {0x00, 0x00, 0x34, 0x12}, {0x1234}},
      {"f32le", {0x00, 0x00, 0x00, 0x3F}, {0x4000}},  // 0.5
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.format);
    std::string error;
    DatagramSamples samples(*ParseDatagramLayout(test.format, &error));
    Collected collected;
    samples.Add(test.datagram.data(), test.datagram.size(), collected);
    EXPECT_EQ(collected.out, test.out);
  }
}

TEST(GapClock, AStallIsAGapAndABurstIsNot) {
  constexpr std::int64_t kSecond = 48000;
  struct Arrival {
    double atS;
    std::int64_t samples;
    std::int64_t missing;  // what the clock must tell
  };
  struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
  };
  const Case cases[] = {
      {"steady", {{0.1, kSecond / 10, 0}, {0.6, kSecond / 2, 0}, {1.6, kSecond, 0}}},
      // Two seconds at once, taken in within a few milliseconds.
      {"a burst",
       {{0.1, kSecond / 10, 0},
        {2.1, kSecond * 9 / 10, 0},
        {2.101, kSecond, 0},
        {2.4, kSecond * 3 / 10, 0}}},
      // Early samples are no gap, and hide no later one either.
      {"ahead", {{0.1, kSecond, 0}, {0.2, kSecond, 0}, {2.0, kSecond / 10, 0}}},
      // A second and a half lost: told once it outlasts the settling.
      {"a stall",
       {{0.5, kSecond / 2, 0},
        {3.0, kSecond, 0},
        {3.2, kSecond / 5, 0},
        {3.3, kSecond / 10, kSecond * 3 / 2}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    GapClock clock(1.0);
    for (const Arrival& arrival : test.arrivals) {
      SCOPED_TRACE(arrival.atS);
      const std::int64_t missing = clock.Arrived(arrival.atS, arrival.samples);
      EXPECT_NEAR(static_cast<double>(missing), static_cast<double>(arrival.missing), 2.0);
    }
  }
}

}  // namespace
