#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "signalview/listen/listen_source.h"
#include "signalview/repair/resample_step.h"

// Where the samples of a live source go, at 48 000 a second in the
// Demodulator's raw form, with the stretches that never came (datagrams
// lost, input that stalled) told as gaps in their place.
class LiveSamplesOut {
 public:
  virtual void Samples(const std::int32_t* samples, std::size_t count) = 0;
  virtual void Gap(std::int64_t missingSamples) = 0;

 protected:
  ~LiveSamplesOut() = default;
};

// Turns datagrams into samples: their layout, their channels mixed into
// one as SoX mixes them for the Demodulator, their rate brought to 48 000.
// With RTP headers, datagrams that come out of order are put back in
// order within a few datagrams, and those that never come are gaps.
class DatagramSamples {
 public:
  explicit DatagramSamples(const DatagramLayout& layout);
  ~DatagramSamples();
  DatagramSamples(const DatagramSamples&) = delete;
  DatagramSamples& operator=(const DatagramSamples&) = delete;

  void Add(const std::uint8_t* datagram, std::size_t size, LiveSamplesOut& out);
  // Gives out what is held back: when no datagram has come for a while,
  // and at the end.
  void Flush(LiveSamplesOut& out, bool last);

  // Datagrams that came after their place had been given up, or were no
  // RTP datagrams: thrown away.
  std::uint64_t discarded() const { return discarded_; }

 private:
  // Datagrams held back to wait for one that came late: a few
  // milliseconds each.
  static constexpr std::size_t kReorderDepth = 8;
  struct Held {
    std::uint32_t timestamp;
    std::vector<std::uint8_t> payload;
  };

  void Release(std::int64_t sequence, const Held& held, LiveSamplesOut& out);
  void Convert(const std::uint8_t* payload, std::size_t size, LiveSamplesOut& out);

  DatagramLayout layout_;
  std::unique_ptr<ResampleStep> resampler_;  // only for another rate than 48 000
  std::map<std::int64_t, Held> held_;        // by sequence number, unwrapped
  bool started_ = false;
  std::int64_t nextSequence_ = 0;
  std::uint32_t nextTimestamp_ = 0;
  std::uint64_t discarded_ = 0;
  std::vector<std::int32_t> converted_;
  std::vector<float> floats_;
};
