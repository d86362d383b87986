#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Writes a mono WAV file of signed 32-bit PCM samples at 48 000 a second:
// what Brannock's SoX step (-t raw -c1 -r48000 -L -4) hands on to the
// Demodulator sample for sample, since nothing needs converting.
class WavWriter {
 public:
  // Writes the header, with room for the sizes.
  explicit WavWriter(std::FILE* file);
  bool Write(const std::int32_t* samples, std::size_t count);
  // Puts the sizes into the header; false when a write failed or the data
  // would not fit a WAV file's 32-bit sizes.
  bool Finish();
  // The same while writing goes on: the file as it stands is then a whole
  // WAV file of the samples so far, as far as the system has them.
  bool Mark();
  std::uint64_t dataBytes() const { return dataBytes_; }

 private:
  bool WriteHeader(std::uint32_t dataBytes);

  std::FILE* file_;
  std::uint64_t dataBytes_ = 0;
  bool good_;
};
