#include "signalview/repair/wav_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "signalview/analysis/diagnosis/correction.h"

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint64_t kLargestData = 0xFFFFFFFFull - (kHeaderBytes - 8);

using HeaderBytes = std::array<unsigned char, kHeaderBytes>;

// Puts `value` little-endian into `bytes` of the header from `at` on.
void Put(HeaderBytes& header, std::size_t at, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) header[at + k] = static_cast<unsigned char>(value >> (8 * k));
}

void PutTag(HeaderBytes& header, std::size_t at, const char* tag) {
  std::copy_n(tag, 4, header.begin() + static_cast<std::ptrdiff_t>(at));
}

HeaderBytes Header(std::uint32_t dataBytes) {
  constexpr std::uint32_t kRate = static_cast<std::uint32_t>(kRepairRate);
  HeaderBytes header{};
  PutTag(header, 0, "RIFF");
  Put(header, 4, kHeaderBytes - 8 + dataBytes, 4);
  PutTag(header, 8, "WAVE");
  PutTag(header, 12, "fmt ");
  Put(header, 16, 16, 4);
  Put(header, 20, 1, 2);  // PCM
  Put(header, 22, 1, 2);  // one channel
  Put(header, 24, kRate, 4);
  Put(header, 28, kRate * 4, 4);
  Put(header, 32, 4, 2);
  Put(header, 34, 32, 2);
  PutTag(header, 36, "data");
  Put(header, 40, dataBytes, 4);
  return header;
}

}  // namespace

bool WavWriter::Fits(std::uint64_t samples) { return samples <= kLargestData / 4; }

WavWriter::WavWriter(std::FILE* file, std::uint64_t samples) : file_(file), samples_(samples) {
  if (!Fits(samples)) {
    errno = EFBIG;
    good_ = false;
    return;
  }
  const HeaderBytes header = Header(static_cast<std::uint32_t>(4 * samples));
  good_ = std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

bool WavWriter::Write(const std::int32_t* samples, std::size_t count) {
  written_ += count;
  if (!good_ || written_ > samples_) return good_ = false;
  unsigned char bytes[4 * 1024];
  while (count > 0) {
    const std::size_t n = std::min<std::size_t>(count, 1024);
    for (std::size_t k = 0; k < n; ++k) {
      const auto value = static_cast<std::uint32_t>(samples[k]);
      for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<unsigned char>(value >> (8 * b));
    }
    if (std::fwrite(bytes, 4, n, file_) != n) return good_ = false;
    samples += n;
    count -= n;
  }
  return true;
}

bool WavWriter::Finish() const { return good_ && written_ == samples_; }

bool WavWriter::MarkWritten() {
  const HeaderBytes header = Header(static_cast<std::uint32_t>(4 * written_));
  if (!good_ || std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file_) != header.size() ||
      std::fseek(file_, 0, SEEK_END) != 0 || std::fflush(file_) != 0) {
    good_ = false;
  }
  return good_;
}
