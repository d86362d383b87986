#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Writes a mono WAV file of signed 32-bit PCM samples at 48 000 a second:
// what Brannock's SoX step (-t raw -c1 -r48000 -L -4) hands on to the
// Demodulator sample for sample, since nothing needs converting.
// The number of samples is known before the first byte, so the header
// holds its final sizes and the file is written front to back, never
// sought back: it may go into a pipe.
class WavWriter {
 public:
  // Whether so many samples fit a WAV file's 32-bit sizes.
  static bool Fits(std::uint64_t samples);

  // Writes the header for `samples` samples; a count that does not fit
  // fails at once, with errno EFBIG.
  WavWriter(std::FILE* file, std::uint64_t samples);
  // False when a write fails or more samples come than the header holds.
  bool Write(const std::int32_t* samples, std::size_t count);
  // False when a write failed or fewer samples came than the header holds.
  bool Finish() const;

  // For a file that can be sought, while samples still come (up to the
  // count given at the start): puts the samples written so far into the
  // header's sizes and goes back to the end, so that the file as it stands
  // is a whole WAV file of them. False when a write fails.
  bool MarkWritten();
  std::uint64_t written() const { return written_; }

 private:
  std::FILE* file_;
  std::uint64_t samples_;
  std::uint64_t written_ = 0;
  bool good_;
};
