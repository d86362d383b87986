#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tone_signal.h"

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
