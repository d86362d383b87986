#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "tools/signal_generator/coloured_noise.h"
// Whoever makes a signal mostly writes it to a file too.
#include "tools/signal_generator/sample_encoding.h"

// A phase-continuous two-tone test signal: each byte is sent least
// significant bit first, one tone per bit, after a preamble of alternating
// bits and between stretches of silence. The faults of a real radio path
// can be added to it.
struct ToneSignalOptions {
  // A span of the recording, in seconds.
  struct Span {
    double start;
    double length;
  };

  double sampleRate = 48000.0;
  double bitRate = 1200.0;
  double oneFrequency = 1200.0;   // tone of a 1 bit
  double zeroFrequency = 1800.0;  // tone of a 0 bit
  // The tone of a 0 bit at this fraction of the amplitude: a receiver's
  // filter or de-emphasis that leaves the tones unequal. As through a
  // filter, the level moves from one tone's to the other's within a few
  // tenths of a millisecond, not in a step.
  double zeroLevel = 1.0;
  int preambleBits = 8;           // 0, 1, 0, 1, ...
  double leadingSilence = 0.01;   // seconds
  double trailingSilence = 0.01;  // seconds
  double amplitude = 0.5;         // peak, as a fraction of full scale
  // Signal-to-noise ratio in dB of added Gaussian noise (tone power over
  // noise power, whatever its colour); infinity adds none.
  double snrDb = std::numeric_limits<double>::infinity();
  NoiseColour noiseColour = NoiseColour::kWhite;
  std::uint32_t seed = 1;
  double dcOffset = 0.0;       // fraction of full scale
  double clockErrorPpm = 0.0;  // the sender's bit clock runs fast by this much
  int repetitions = 1;         // the bytes are sent this many times in a row,
  int gapBits = 0;             // with this many idle 1 bits between two of them
  // Phase at the first tone sample, in radians. The default keeps the tones
  // from falling exactly on zero at their crossings.
  double startPhase = 0.3;
  // Both tones swing sinusoidally by up to this many Hz, with this period in
  // seconds (0: the whole recording is one period).
  double driftHz = 0.0;
  double driftPeriod = 0.0;
  double humFrequency = 0.0;  // mains hum in Hz; 0 adds none
  double humLevel = 0.1;      // its peak, as a fraction of full scale
  // Multipath: a copy of the tones this many seconds later, times the gain;
  // a delay of 0 adds none.
  double echoDelay = 0.0;
  double echoGain = 0.0;
  // A second transmitter sends the same bits this many seconds after the
  // first, weaker and on higher tones; negative: none.
  double overlapDelay = -1.0;
  std::vector<Span> dropouts;  // exact silence, whatever else is there
  // Clicks: this many a second on average, at random times drawn from the
  // seed, each a millisecond of crackle that decays from this peak.
  double clicksPerSecond = 0.0;
  double clickLevel = 0.5;
  // Wow and flutter: the tape's speed, and with it the bit rate and both
  // tones, swings by up to this many per cent at this many Hz.
  double wowHz = 0.0;
  double wowPercent = 0.0;
  // Fading: the tones' level dips by up to this many dB, smoothly, this
  // many times a second; the noise stays as it is, as a receiver's does.
  double fadeHz = 0.0;
  double fadeDb = 0.0;
};

// The second transmitter of ToneSignalOptions::overlapDelay, relative to the
// first.
constexpr double kOverlapAmplitude = 0.8;
constexpr double kOverlapToneShift = 30.0;  // Hz

// The signal, made a block at a time, in full-scale units (-1 to 1,
// clipped): however long it is, only the state of the generator is held.
class ToneSignal {
 public:
  ToneSignal(const std::vector<std::uint8_t>& bytes, const ToneSignalOptions& options);

  // Samples of the whole signal.
  std::uint64_t Size() const { return size_; }

  // Writes the next samples, at most `count`, to `out`; gives how many
  // (0 at the end).
  std::size_t Next(double* out, std::size_t count);

 private:
  // One sender: its phase carries over from sample to sample.
  struct Transmitter {
    std::uint64_t firstSample;  // of the recording
    double amplitude;
    double toneShift;  // Hz
    double phase;
    double level;  // of the tone sent, which follows the bit smoothly; -1 before the first
  };

  bool BitAt(std::uint64_t bit) const;
  double ToneSample(Transmitter& transmitter, std::uint64_t n, double drift) const;
  std::uint64_t NextClickGap();
  double Click(std::uint64_t n);
  double Speed(std::uint64_t n) const;
  double Played(std::uint64_t n) const;

  const std::vector<std::uint8_t> bytes_;
  const ToneSignalOptions options_;
  const double bitRate_;  // as the sender's clock makes it
  std::uint64_t bitCount_ = 0;
  std::uint64_t toneSamples_ = 0;  // of one transmitter
  std::uint64_t size_ = 0;
  std::vector<Transmitter> transmitters_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> dropouts_;  // samples [first, end)
  std::vector<double> echoLine_;  // the tones of the last echo delay
  std::size_t echoAt_ = 0;
  ColouredNoise noise_;
  double noiseDeviation_ = 0.0;
  // The clicks draw from a generator of their own, so that they leave the
  // noise as it is without them.
  std::mt19937_64 clickRandom_;
  const double levelFollow_;  // share of the way to the bit's level, a sample
  std::uint64_t nextClick_ = 0;
  std::uint64_t clickStart_ = 0;
  bool clicking_ = false;
  std::uint64_t position_ = 0;
};

// The whole signal at once, for signals that fit in memory.
std::vector<double> GenerateToneSignal(const std::vector<std::uint8_t>& bytes,
                                       const ToneSignalOptions& options);
