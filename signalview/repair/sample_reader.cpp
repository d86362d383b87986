#include "signalview/repair/sample_reader.h"

#include <filesystem>
#include <system_error>

#include "signalview/repair/sample_conversion.h"

int BytesPerSample(SampleFormat format) {
  return format == SampleFormat::kSigned16Little ? 2 : 4;
}

bool SampleReader::Open(const std::string& path, SampleFormat format) {
  format_ = format;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return false;
  file_.open(path, std::ios::binary);
  sampleCount_ = static_cast<std::int64_t>(size / static_cast<std::uintmax_t>(BytesPerSample(format)));
  return file_.is_open();
}

bool SampleReader::Read(std::size_t count, std::vector<float>* block) {
  const std::size_t width = static_cast<std::size_t>(BytesPerSample(format_));
  bytes_.resize(count * width);
  file_.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  const std::size_t got = static_cast<std::size_t>(file_.gcount()) / width;
  block->resize(got);
  const unsigned char* b = bytes_.data();
  for (std::size_t k = 0; k < got; ++k, b += width) {
    switch (format_) {
      case SampleFormat::kSigned32Little:
        (*block)[k] = FromSample32(static_cast<std::int32_t>(
            std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
            std::uint32_t{b[3]} << 24));
        break;
      case SampleFormat::kSigned32Big:
        (*block)[k] = FromSample32(static_cast<std::int32_t>(
            std::uint32_t{b[3]} | std::uint32_t{b[2]} << 8 | std::uint32_t{b[1]} << 16 |
            std::uint32_t{b[0]} << 24));
        break;
      case SampleFormat::kSigned16Little:
        (*block)[k] = static_cast<float>(
            static_cast<std::int16_t>(std::uint16_t(b[0] | b[1] << 8)) / 32768.0);
        break;
    }
  }
  return got > 0;
}
