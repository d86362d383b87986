#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "tools/signal_generator/tone_signal.h"

namespace {

// Full scale maps to the largest value of the sample type, rounded to
// nearest; values beyond full scale are clipped.
std::int64_t ToInteger(double sample, std::int64_t fullScale) {
  return std::llround(std::clamp(sample, -1.0, 1.0) * static_cast<double>(fullScale));
}

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

void AppendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(tag[k]));
}

}  // namespace

std::vector<std::uint8_t> EncodeRawS32(const std::vector<double>& samples) {
  std::vector<std::uint8_t> out;
  out.reserve(4 * samples.size());
  for (const double sample : samples) {
    AppendLittleEndian(out, static_cast<std::uint64_t>(ToInteger(sample, INT32_MAX)), 4);
  }
  return out;
}

std::vector<std::uint8_t> EncodeWav16(const std::vector<double>& samples, double sampleRate) {
  const std::uint32_t rate = static_cast<std::uint32_t>(std::llround(sampleRate));
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(2 * samples.size());
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  AppendTag(out, "RIFF");
  AppendLittleEndian(out, 36 + dataBytes, 4);
  AppendTag(out, "WAVE");
  AppendTag(out, "fmt ");
  AppendLittleEndian(out, 16, 4);  // size of the format chunk
  AppendLittleEndian(out, 1, 2);   // PCM
  AppendLittleEndian(out, 1, 2);   // mono
  AppendLittleEndian(out, rate, 4);
  AppendLittleEndian(out, 2 * rate, 4);  // bytes per second
  AppendLittleEndian(out, 2, 2);         // bytes per sample frame
  AppendLittleEndian(out, 16, 2);        // bits per sample
  AppendTag(out, "data");
  AppendLittleEndian(out, dataBytes, 4);
  for (const double sample : samples) {
    AppendLittleEndian(out, static_cast<std::uint64_t>(ToInteger(sample, INT16_MAX)), 2);
  }
  return out;
}

bool WriteRepeatedWav16(const std::string& path, const std::vector<double>& samples,
                        double sampleRate, int times) {
  constexpr std::size_t kHeaderBytes = 44;
  std::vector<std::uint8_t> copy = EncodeWav16(samples, sampleRate);
  const std::uint64_t dataBytes = (copy.size() - kHeaderBytes) * static_cast<std::uint64_t>(times);
  if (times < 1 || dataBytes + 36 > std::numeric_limits<std::uint32_t>::max()) return false;
  std::vector<std::uint8_t> header(copy.begin(), copy.begin() + kHeaderBytes);
  for (int k = 0; k < 4; ++k) {
    header[4 + k] = static_cast<std::uint8_t>((36 + dataBytes) >> (8 * k));
    header[40 + k] = static_cast<std::uint8_t>(dataBytes >> (8 * k));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(header.data()), kHeaderBytes);
  for (int copies = 0; copies < times; ++copies) {
    file.write(reinterpret_cast<const char*>(copy.data() + kHeaderBytes),
               static_cast<std::streamsize>(copy.size() - kHeaderBytes));
  }
  file.close();
  return !file.fail();
}
