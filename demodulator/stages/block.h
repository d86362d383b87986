#pragma once

#include <cstddef>
#include <cstdint>

// The input is read in blocks of this many bytes, which hold this many samples.
constexpr std::size_t kBlockBytes = 1024;
constexpr std::size_t kBlockSamples = kBlockBytes / 4;

// One sample of a raw sample file: signed 32-bit, little-endian.
inline std::int32_t RawSample(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                   std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
}
