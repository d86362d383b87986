#include "signalview/listen/datagram_samples.h"

#include <cstring>

#include "signalview/analysis/recording_pass.h"
#include "signalview/repair/sample_conversion.h"

namespace {

constexpr std::size_t kRtpHeaderBytes = 12;

std::uint32_t Big(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int k = 0; k < count; ++k) value = value << 8 | bytes[k];
  return value;
}

// One value of a channel in full-scale units, times 2^31.
std::int64_t Value(const std::uint8_t* bytes, DatagramLayout::Encoding encoding) {
  switch (encoding) {
    case DatagramLayout::Encoding::kS16Le:
      return std::int64_t{static_cast<std::int16_t>(bytes[0] | bytes[1] << 8)} * 65536;
    case DatagramLayout::Encoding::kS16Be:
      return std::int64_t{static_cast<std::int16_t>(bytes[0] << 8 | bytes[1])} * 65536;
    case DatagramLayout::Encoding::kS32Le:
      return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                       std::uint32_t{bytes[2]} << 16 |
                                       std::uint32_t{bytes[3]} << 24);
    case DatagramLayout::Encoding::kF32Le: {
      const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                 std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return ToSample32(value);
    }
  }
  return 0;
}

}  // namespace

DatagramSamples::DatagramSamples(const DatagramLayout& layout) : layout_(layout) {
  if (layout.rate != static_cast<int>(kSampleRate)) {
    resampler_ = std::make_unique<ResampleStep>(kSampleRate / layout.rate);
  }
}

DatagramSamples::~DatagramSamples() = default;

void DatagramSamples::Convert(const std::uint8_t* payload, std::size_t size,
                              LiveSamplesOut& out) {
  const std::size_t width = static_cast<std::size_t>(layout_.BytesPerSample());
  const std::size_t channels = static_cast<std::size_t>(layout_.channels);
  const std::size_t count = size / (width * channels);
  converted_.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    std::int64_t sum = 0;
    for (std::size_t c = 0; c < channels; ++c) {
      sum += Value(payload + (k * channels + c) * width, layout_.encoding);
    }
    converted_[k] = static_cast<std::int32_t>(sum / static_cast<std::int64_t>(channels));
  }
  if (!resampler_) {
    out.Samples(converted_.data(), count);
    return;
  }
  floats_.resize(count);
  for (std::size_t k = 0; k < count; ++k) floats_[k] = FromSample32(converted_[k]);
  resampler_->Process(floats_, false);
  converted_.resize(floats_.size());
  for (std::size_t k = 0; k < floats_.size(); ++k) converted_[k] = ToSample32(floats_[k]);
  out.Samples(converted_.data(), converted_.size());
}

void DatagramSamples::Release(std::int64_t sequence, const Held& held, LiveSamplesOut& out) {
  // RTP's clock of linear audio counts samples; the lost ones lie between
  // the timestamp expected and the one that came.
  const auto missing = static_cast<std::int32_t>(held.timestamp - nextTimestamp_);
  if (sequence > nextSequence_ && missing > 0) {
    out.Gap(static_cast<std::int64_t>(missing) * static_cast<std::int64_t>(kSampleRate) /
            layout_.rate);
  }
  Convert(held.payload.data(), held.payload.size(), out);
  const std::size_t frame = static_cast<std::size_t>(layout_.BytesPerSample() * layout_.channels);
  nextSequence_ = sequence + 1;
  nextTimestamp_ = held.timestamp + static_cast<std::uint32_t>(held.payload.size() / frame);
}

void DatagramSamples::Add(const std::uint8_t* datagram, std::size_t size, LiveSamplesOut& out) {
  if (!layout_.rtp) {
    Convert(datagram, size, out);
    return;
  }
  // Version 2, then the lengths of what comes before the payload.
  if (size < kRtpHeaderBytes || datagram[0] >> 6 != 2) {
    ++discarded_;
    return;
  }
  std::size_t start = kRtpHeaderBytes + 4 * std::size_t{datagram[0] & 15u};
  if ((datagram[0] & 0x10) != 0 && start + 4 <= size) start += 4 + 4 * Big(datagram + start + 2, 2);
  std::size_t end = size;
  if ((datagram[0] & 0x20) != 0 && end > 0) end = datagram[end - 1] <= end ? end - datagram[end - 1] : 0;
  if (start > end) {
    ++discarded_;
    return;
  }
  const auto sequence16 = static_cast<std::uint16_t>(Big(datagram + 2, 2));
  const std::uint32_t timestamp = Big(datagram + 4, 4);
  if (!started_) {
    started_ = true;
    nextSequence_ = sequence16;
    nextTimestamp_ = timestamp;
  }
  const std::int64_t sequence =
      nextSequence_ +
      static_cast<std::int16_t>(static_cast<std::uint16_t>(sequence16 - static_cast<std::uint16_t>(nextSequence_)));
  if (sequence < nextSequence_ || held_.count(sequence) != 0) {
    ++discarded_;
    return;
  }
  held_[sequence] = Held{timestamp, std::vector<std::uint8_t>(datagram + start, datagram + end)};
  while (!held_.empty() &&
         (held_.begin()->first == nextSequence_ || held_.size() > kReorderDepth)) {
    const auto first = held_.begin();
    Release(first->first, first->second, out);
    held_.erase(first);
  }
}

void DatagramSamples::Flush(LiveSamplesOut& out, bool last) {
  for (const auto& [sequence, held] : held_) Release(sequence, held, out);
  held_.clear();
  if (last && resampler_) {
    floats_.clear();
    resampler_->Process(floats_, true);
    converted_.resize(floats_.size());
    for (std::size_t k = 0; k < floats_.size(); ++k) converted_[k] = ToSample32(floats_[k]);
    out.Samples(converted_.data(), converted_.size());
  }
}
