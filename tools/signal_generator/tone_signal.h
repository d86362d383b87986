#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A phase-continuous two-tone test signal: each byte is sent least
// significant bit first, one tone per bit, after a preamble of alternating
// bits and between stretches of silence.
struct ToneSignalOptions {
  double sampleRate = 48000.0;
  double bitRate = 1200.0;
  double oneFrequency = 1200.0;   // tone of a 1 bit
  double zeroFrequency = 1800.0;  // tone of a 0 bit
  int preambleBits = 8;           // 0, 1, 0, 1, ...
  double leadingSilence = 0.01;   // seconds
  double trailingSilence = 0.01;  // seconds
  double amplitude = 0.5;         // peak, as a fraction of full scale
  // Signal-to-noise ratio in dB of added white Gaussian noise (tone power
  // over noise power); infinity adds none.
  double snrDb = std::numeric_limits<double>::infinity();
  std::uint32_t seed = 1;
  double dcOffset = 0.0;       // fraction of full scale
  double clockErrorPpm = 0.0;  // the sender's bit clock runs fast by this much
  int repetitions = 1;         // the bytes are sent this many times in a row,
  int gapBits = 0;             // with this many idle 1 bits between two of them
  // Phase at the first tone sample, in radians. The default keeps the tones
  // from falling exactly on zero at their crossings.
  double startPhase = 0.3;
};

// The signal as samples in full-scale units (-1 to 1, clipped).
std::vector<double> GenerateToneSignal(const std::vector<std::uint8_t>& bytes,
                                       const ToneSignalOptions& options);

// Headerless signed 32-bit little-endian samples.
std::vector<std::uint8_t> EncodeRawS32(const std::vector<double>& samples);

// A mono 16-bit PCM WAV file.
std::vector<std::uint8_t> EncodeWav16(const std::vector<double>& samples, double sampleRate);

// Writes a mono 16-bit PCM WAV file that holds `samples` `times` over, one
// copy after another: an hour of recording needs no more memory than one
// copy. False when the file cannot be written or would exceed 4 GiB.
bool WriteRepeatedWav16(const std::string& path, const std::vector<double>& samples,
                        double sampleRate, int times);
