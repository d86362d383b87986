#include "signalview/repair/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "signalview/analysis/diagnosis/correction.h"

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint64_t kLargestData = 0xFFFFFFFFull - (kHeaderBytes - 8);

void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<unsigned char>(value >> (8 * k)));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WavWriter::Fits(std::uint64_t samples) { return samples <= kLargestData / 4; }

WavWriter::WavWriter(std::FILE* file, std::uint64_t samples) : file_(file), samples_(samples) {
  if (!Fits(samples)) {
    errno = EFBIG;
    good_ = false;
    return;
  }
  const auto dataBytes = static_cast<std::uint32_t>(4 * samples);
  constexpr std::uint32_t kRate = static_cast<std::uint32_t>(kRepairRate);
  std::vector<unsigned char> header;
  PutTag(header, "RIFF");
  Put(header, kHeaderBytes - 8 + dataBytes, 4);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  Put(header, 16, 4);
  Put(header, 1, 2);  // PCM
  Put(header, 1, 2);  // one channel
  Put(header, kRate, 4);
  Put(header, kRate * 4, 4);
  Put(header, 4, 2);
  Put(header, 32, 2);
  PutTag(header, "data");
  Put(header, dataBytes, 4);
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
