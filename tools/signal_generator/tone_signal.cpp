#include "tools/signal_generator/tone_signal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "tools/signal_generator/gaussian_noise.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The preamble 0, 1, 0, 1, ..., then the bytes least significant bit first,
// as often as asked, with idle 1 bits between the repetitions.
std::vector<std::uint8_t> BitsToSend(const std::vector<std::uint8_t>& bytes,
                                     const ToneSignalOptions& options) {
  std::vector<std::uint8_t> bits;
  for (int k = 0; k < options.preambleBits; ++k) bits.push_back(k % 2);
  for (int repetition = 0; repetition < options.repetitions; ++repetition) {
    if (repetition > 0) bits.insert(bits.end(), static_cast<std::size_t>(options.gapBits), 1);
    for (const std::uint8_t byte : bytes) {
      for (int bit = 0; bit < 8; ++bit) bits.push_back((byte >> bit) & 1);
    }
  }
  return bits;
}

std::size_t SilenceSamples(double seconds, double sampleRate) {
  return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * sampleRate));
}

}  // namespace

std::vector<double> GenerateToneSignal(const std::vector<std::uint8_t>& bytes,
                                       const ToneSignalOptions& options) {
  const std::vector<std::uint8_t> bits = BitsToSend(bytes, options);
  const double bitRate = options.bitRate * (1.0 + options.clockErrorPpm * 1e-6);

  std::vector<double> signal(SilenceSamples(options.leadingSilence, options.sampleRate), 0.0);
  double phase = options.startPhase;
  // Each sample belongs to the bit in whose time it falls, counted from the
  // first tone sample; the fraction of a sample left over at a bit's end
  // carries into the next, so bits average their exact length at any rate.
  for (double n = 0.0;; n += 1.0) {
    const double bitPosition = n * bitRate / options.sampleRate;
    if (bitPosition >= static_cast<double>(bits.size())) break;
    const bool one = bits[static_cast<std::size_t>(bitPosition)] != 0;
    signal.push_back(options.amplitude * std::sin(phase));
    const double frequency = one ? options.oneFrequency : options.zeroFrequency;
    phase = std::fmod(phase + kTwoPi * frequency / options.sampleRate, kTwoPi);
  }
  signal.resize(signal.size() + SilenceSamples(options.trailingSilence, options.sampleRate), 0.0);

  // The noise power is the tone's power (amplitude squared over 2) scaled
  // down by the signal-to-noise ratio.
  const bool noisy = std::isfinite(options.snrDb);
  const double noiseDeviation =
      noisy ? options.amplitude / std::sqrt(2.0) / std::pow(10.0, options.snrDb / 20.0) : 0.0;
  GaussianNoise noise(options.seed);
  for (double& sample : signal) {
    sample += options.dcOffset;
    if (noisy) sample += noiseDeviation * noise.Next();
    sample = std::clamp(sample, -1.0, 1.0);
  }
  return signal;
}
