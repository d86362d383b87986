#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How samples in full-scale units (-1 to 1) are written to a file. Full
// scale maps to the largest value of the sample type, rounded to nearest;
// values beyond it are clipped.
enum class SampleEncoding {
  kRawS32,           // headerless signed 32-bit little-endian, as the Demodulator reads it
  kRawS16,           // headerless signed 16-bit little-endian
  kRawS32BigEndian,  // headerless signed 32-bit big-endian
  kWav,              // PCM WAV file
};

struct FileFormat {
  SampleEncoding encoding = SampleEncoding::kRawS32;
  int channels = 1;          // 2: each sample written twice, interleaved
  bool cancel = false;       // the second channel is the first negated: mixed to mono, silence
  int wavBits = 16;          // 8 (unsigned), 16 or 32
  double wavRate = 48000.0;  // the rate that the WAV header states
};

// A file that holds `samples` samples of each channel: its size, and the
// WAV header that comes first (nothing for raw files). A WAV file's sizes
// are 32-bit numbers: FileBytes above UINT32_MAX cannot be written.
std::uint64_t FileBytes(const FileFormat& format, std::uint64_t samples);
std::vector<std::uint8_t> FileHeader(const FileFormat& format, std::uint64_t samples);

// Appends `count` samples, encoded, to `out`.
void AppendSamples(const FileFormat& format, const double* samples, std::size_t count,
                   std::vector<std::uint8_t>* out);

// Whole files of a few samples.
std::vector<std::uint8_t> EncodeRawS32(const std::vector<double>& samples);
std::vector<std::uint8_t> EncodeWav16(const std::vector<double>& samples, double sampleRate);

// Writes a mono 16-bit PCM WAV file that holds `samples` `times` over, one
// copy after another: an hour of recording needs no more memory than one
// copy. False when the file cannot be written or would exceed 4 GiB.
bool WriteRepeatedWav16(const std::string& path, const std::vector<double>& samples,
                        double sampleRate, int times);
