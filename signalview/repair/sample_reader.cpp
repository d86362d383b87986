#include "signalview/repair/sample_reader.h"

#include "demodulator/stages/block.h"
#include "signalview/repair/sample_conversion.h"
#include "signalview/source/file_access.h"

int BytesPerSample(SampleFormat format) { return format == SampleFormat::kSigned16Little ? 2 : 4; }

std::int64_t SampleCount(int descriptor, SampleFormat format) {
  const std::int64_t length = file_access::Length(descriptor);
  return length > 0 ? length / BytesPerSample(format) : 0;
}

bool SampleReader::Read(std::size_t count, std::vector<float>* block) {
  const std::size_t width = static_cast<std::size_t>(BytesPerSample(format_));
  bytes_.resize(count * width);
  std::size_t got = 0;
  while (got < bytes_.size()) {
    const std::int64_t n = file_access::ReadAt(descriptor_, bytes_.data() + got, bytes_.size() - got,
                                               offset_ + static_cast<std::int64_t>(got));
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  const std::size_t samples = got / width;
  offset_ += static_cast<std::int64_t>(samples * width);
  block->resize(samples);
  const unsigned char* b = bytes_.data();
  for (std::size_t k = 0; k < samples; ++k, b += width) {
    switch (format_) {
      case SampleFormat::kSigned32Little:
        (*block)[k] = FromSample32(RawSample(b));
        break;
      case SampleFormat::kSigned32Big:
        (*block)[k] = FromSample32(
            static_cast<std::int32_t>(std::uint32_t{b[3]} | std::uint32_t{b[2]} << 8 |
                                      std::uint32_t{b[1]} << 16 | std::uint32_t{b[0]} << 24));
        break;
      case SampleFormat::kSigned16Little:
        (*block)[k] = static_cast<float>(
            static_cast<std::int16_t>(std::uint16_t(b[0] | b[1] << 8)) / 32768.0);
        break;
    }
  }
  return samples > 0;
}
