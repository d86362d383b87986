#include "tools/signal_generator/sample_encoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

namespace {

constexpr std::uint64_t kWavHeaderBytes = 44;

int SampleBytes(const FileFormat& format) {
  switch (format.encoding) {
    case SampleEncoding::kRawS16:
      return 2;
    case SampleEncoding::kWav:
      return format.wavBits / 8;
    default:
      return 4;
  }
}

std::int64_t ToInteger(double sample, std::int64_t fullScale) {
  return std::llround(std::clamp(sample, -1.0, 1.0) * static_cast<double>(fullScale));
}

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int k = bytes - 1; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

void AppendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(tag[k]));
}

void AppendSample(const FileFormat& format, double sample, std::vector<std::uint8_t>& out) {
  const int bytes = SampleBytes(format);
  const std::int64_t fullScale = bytes == 1 ? 127 : bytes == 2 ? INT16_MAX : INT32_MAX;
  const std::int64_t value = ToInteger(sample, fullScale);
  if (format.encoding == SampleEncoding::kRawS32BigEndian) {
    AppendBigEndian(out, static_cast<std::uint64_t>(value), bytes);
  } else {
    // 8-bit WAV samples are unsigned, silence at 128.
    AppendLittleEndian(out, static_cast<std::uint64_t>(bytes == 1 ? value + 128 : value), bytes);
  }
}

}  // namespace

std::uint64_t FileBytes(const FileFormat& format, std::uint64_t samples) {
  const std::uint64_t header = format.encoding == SampleEncoding::kWav ? kWavHeaderBytes : 0;
  return header + samples * static_cast<std::uint64_t>(format.channels * SampleBytes(format));
}

std::vector<std::uint8_t> FileHeader(const FileFormat& format, std::uint64_t samples) {
  std::vector<std::uint8_t> out;
  if (format.encoding != SampleEncoding::kWav) return out;
  const std::uint64_t dataBytes = FileBytes(format, samples) - kWavHeaderBytes;
  const std::uint32_t rate = static_cast<std::uint32_t>(std::llround(format.wavRate));
  const std::uint32_t frameBytes =
      static_cast<std::uint32_t>(format.channels * SampleBytes(format));
  AppendTag(out, "RIFF");
  AppendLittleEndian(out, kWavHeaderBytes - 8 + dataBytes, 4);
  AppendTag(out, "WAVE");
  AppendTag(out, "fmt ");
  AppendLittleEndian(out, 16, 4);  // size of the format chunk
  AppendLittleEndian(out, 1, 2);   // PCM
  AppendLittleEndian(out, static_cast<std::uint64_t>(format.channels), 2);
  AppendLittleEndian(out, rate, 4);
  AppendLittleEndian(out, static_cast<std::uint64_t>(rate) * frameBytes, 4);  // bytes per second
  AppendLittleEndian(out, frameBytes, 2);
  AppendLittleEndian(out, static_cast<std::uint64_t>(format.wavBits), 2);
  AppendTag(out, "data");
  AppendLittleEndian(out, dataBytes, 4);
  return out;
}

void AppendSamples(const FileFormat& format, const double* samples, std::size_t count,
                   std::vector<std::uint8_t>* out) {
  for (std::size_t n = 0; n < count; ++n) {
    AppendSample(format, samples[n], *out);
    if (format.channels == 2) AppendSample(format, format.cancel ? -samples[n] : samples[n], *out);
  }
}

std::vector<std::uint8_t> EncodeRawS32(const std::vector<double>& samples) {
  std::vector<std::uint8_t> out;
  AppendSamples(FileFormat{}, samples.data(), samples.size(), &out);
  return out;
}

std::vector<std::uint8_t> EncodeWav16(const std::vector<double>& samples, double sampleRate) {
  FileFormat format;
  format.encoding = SampleEncoding::kWav;
  format.wavRate = sampleRate;
  std::vector<std::uint8_t> out = FileHeader(format, samples.size());
  AppendSamples(format, samples.data(), samples.size(), &out);
  return out;
}

bool WriteRepeatedWav16(const std::string& path, const std::vector<double>& samples,
                        double sampleRate, int times) {
  FileFormat format;
  format.encoding = SampleEncoding::kWav;
  format.wavRate = sampleRate;
  const std::uint64_t total = samples.size() * static_cast<std::uint64_t>(std::max(times, 0));
  if (times < 1 || FileBytes(format, total) > std::numeric_limits<std::uint32_t>::max()) {
    return false;
  }
  const std::vector<std::uint8_t> header = FileHeader(format, total);
  std::vector<std::uint8_t> copy;
  AppendSamples(format, samples.data(), samples.size(), &copy);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(header.data()),
             static_cast<std::streamsize>(header.size()));
  for (int copies = 0; copies < times; ++copies) {
    file.write(reinterpret_cast<const char*>(copy.data()),
               static_cast<std::streamsize>(copy.size()));
  }
  file.close();
  return !file.fail();
}
