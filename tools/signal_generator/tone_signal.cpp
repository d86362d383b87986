#include "tools/signal_generator/tone_signal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::uint64_t Samples(double seconds, double sampleRate) {
  return static_cast<std::uint64_t>(std::llround(std::max(seconds, 0.0) * sampleRate));
}

// sin(2 pi frequency t) at sample n, exact also far into a long recording.
double Sine(double frequency, std::uint64_t n, double sampleRate) {
  return std::sin(kTwoPi * std::fmod(frequency * static_cast<double>(n) / sampleRate, 1.0));
}

// A click lasts a millisecond and decays to a hundredth of its peak.
constexpr double kClickSeconds = 0.001;
constexpr double kClickDecay = 4.6;  // ln 100
// The tone's level follows the bit with this time constant.
constexpr double kLevelSeconds = 0.0001;

// A uniform draw in (0, 1) from the generator's raw output, the same on
// every platform (the standard's distributions are not).
double Uniform(std::mt19937_64& random) {
  return (static_cast<double>(random() >> 11) + 0.5) / 9007199254740992.0;
}

}  // namespace

ToneSignal::ToneSignal(const std::vector<std::uint8_t>& bytes, const ToneSignalOptions& options)
    : bytes_(bytes),
      options_(options),
      bitRate_(options.bitRate * (1.0 + options.clockErrorPpm * 1e-6)),
      noise_(options.noiseColour, options.sampleRate, options.seed),
      clickRandom_(options.seed),
      levelFollow_(1 - std::exp(-1 / (kLevelSeconds * options.sampleRate))) {
  const double rate = options.sampleRate;
  const std::uint64_t repetitions = static_cast<std::uint64_t>(options.repetitions);
  bitCount_ = static_cast<std::uint64_t>(options.preambleBits) + repetitions * 8 * bytes.size() +
              (repetitions - 1) * static_cast<std::uint64_t>(options.gapBits);
  // Each sample belongs to the bit in whose time it falls, counted from the
  // first tone sample; the fraction of a sample left over at a bit's end
  // carries into the next, so bits average their exact length at any rate.
  // The tones end before the first sample that falls past the last bit.
  const auto pastTheBits = [&](std::uint64_t n) {
    return static_cast<double>(n) * bitRate_ / rate >= static_cast<double>(bitCount_);
  };
  toneSamples_ =
      static_cast<std::uint64_t>(std::ceil(static_cast<double>(bitCount_) * rate / bitRate_));
  while (toneSamples_ > 0 && pastTheBits(toneSamples_ - 1)) --toneSamples_;
  while (!pastTheBits(toneSamples_)) ++toneSamples_;

  const std::uint64_t lead = Samples(options.leadingSilence, rate);
  transmitters_.push_back({lead, options.amplitude, 0.0, options.startPhase, -1.0});
  std::uint64_t overlap = 0;
  if (options.overlapDelay >= 0) {
    overlap = Samples(options.overlapDelay, rate);
    transmitters_.push_back({lead + overlap, kOverlapAmplitude * options.amplitude,
                             kOverlapToneShift, options.startPhase, -1.0});
  }
  size_ = lead + toneSamples_ + overlap + Samples(options.trailingSilence, rate);

  for (const ToneSignalOptions::Span& dropout : options.dropouts) {
    dropouts_.emplace_back(Samples(dropout.start, rate),
                           Samples(dropout.start + dropout.length, rate));
  }
  echoLine_.assign(Samples(options.echoDelay, rate), 0.0);
  // The noise power is the tone's power (amplitude squared over 2) scaled
  // down by the signal-to-noise ratio.
  if (std::isfinite(options.snrDb)) {
    noiseDeviation_ = options.amplitude / std::sqrt(2.0) / std::pow(10.0, options.snrDb / 20.0);
  }
  if (options.clicksPerSecond > 0) nextClick_ = NextClickGap();
}

// The time between two clicks is exponential: they come independently.
std::uint64_t ToneSignal::NextClickGap() {
  return 1 + static_cast<std::uint64_t>(-std::log(Uniform(clickRandom_)) * options_.sampleRate /
                                        options_.clicksPerSecond);
}

double ToneSignal::Click(std::uint64_t n) {
  if (options_.clicksPerSecond <= 0) return 0.0;
  if (!clicking_ && n >= nextClick_) {
    clicking_ = true;
    clickStart_ = n;
  }
  if (!clicking_) return 0.0;
  const double length = kClickSeconds * options_.sampleRate;
  const double age = static_cast<double>(n - clickStart_);
  if (age >= length) {
    clicking_ = false;
    nextClick_ = n + NextClickGap();
    return 0.0;
  }
  const double crackle = 2 * Uniform(clickRandom_) - 1;
  return options_.clickLevel * std::exp(-kClickDecay * age / length) * crackle;
}

// Tape that runs at 1 + w sin(2 pi f t) of its speed has played
// t + w / (2 pi f) (1 - cos(2 pi f t)) seconds' worth by time t: never
// behind, so the last bit is always whole.
double ToneSignal::Speed(std::uint64_t n) const {
  if (options_.wowHz <= 0) return 1.0;
  return 1.0 + options_.wowPercent / 100 * Sine(options_.wowHz, n, options_.sampleRate);
}

double ToneSignal::Played(std::uint64_t n) const {
  const double samples = static_cast<double>(n);
  if (options_.wowHz <= 0) return samples;
  const double rate = options_.sampleRate;
  const double cosine = std::cos(kTwoPi * std::fmod(options_.wowHz * samples / rate, 1.0));
  return samples + options_.wowPercent / 100 * rate / (kTwoPi * options_.wowHz) * (1 - cosine);
}

// The preamble 0, 1, 0, 1, ..., then the bytes least significant bit first,
// as often as asked, with idle 1 bits between the repetitions.
bool ToneSignal::BitAt(std::uint64_t bit) const {
  const std::uint64_t preamble = static_cast<std::uint64_t>(options_.preambleBits);
  if (bit < preamble) return bit % 2 == 1;
  bit -= preamble;
  const std::uint64_t byteBits = 8 * bytes_.size();
  if (bit >= byteBits) {
    // Past the first repetition: each further one is a gap, then the bytes.
    const std::uint64_t gap = static_cast<std::uint64_t>(options_.gapBits);
    bit = (bit - byteBits) % (gap + byteBits);
    if (bit < gap) return true;
    bit -= gap;
  }
  return ((bytes_[bit / 8] >> (bit % 8)) & 1) != 0;
}

double ToneSignal::ToneSample(Transmitter& transmitter, std::uint64_t n, double drift) const {
  if (n < transmitter.firstSample || n - transmitter.firstSample >= toneSamples_) return 0.0;
  const double bitPosition = Played(n - transmitter.firstSample) * bitRate_ / options_.sampleRate;
  const bool one = BitAt(static_cast<std::uint64_t>(bitPosition));
  const double target = one ? 1.0 : options_.zeroLevel;
  // The first tone sample starts at its bit's level.
  transmitter.level = transmitter.level < 0
                          ? target
                          : transmitter.level + (target - transmitter.level) * levelFollow_;
  const double sample = transmitter.amplitude * transmitter.level * std::sin(transmitter.phase);
  const double frequency =
      ((one ? options_.oneFrequency : options_.zeroFrequency) + transmitter.toneShift + drift) *
      Speed(n - transmitter.firstSample);
  transmitter.phase =
      std::fmod(transmitter.phase + kTwoPi * frequency / options_.sampleRate, kTwoPi);
  return sample;
}

std::size_t ToneSignal::Next(double* out, std::size_t count) {
  const double rate = options_.sampleRate;
  const std::size_t made =
      static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
  const double driftPeriod =
      options_.driftPeriod > 0 ? options_.driftPeriod : static_cast<double>(size_) / rate;
  for (std::size_t k = 0; k < made; ++k, ++position_) {
    const std::uint64_t n = position_;
    const double drift =
        options_.driftHz == 0 ? 0.0 : options_.driftHz * Sine(1 / driftPeriod, n, rate);
    double tones = 0.0;
    for (Transmitter& transmitter : transmitters_) tones += ToneSample(transmitter, n, drift);
    if (!echoLine_.empty()) {
      const double delayed = echoLine_[echoAt_];
      echoLine_[echoAt_] = tones;
      echoAt_ = (echoAt_ + 1) % echoLine_.size();
      tones += options_.echoGain * delayed;
    }
    if (options_.fadeHz > 0) {
      // 0 dB at the crest of each period, -fadeDb at its trough.
      const double depth =
          0.5 *
          (1 - std::cos(kTwoPi * std::fmod(options_.fadeHz * static_cast<double>(n) / rate, 1.0)));
      tones *= std::pow(10.0, -options_.fadeDb * depth / 20);
    }
    double sample = tones + options_.dcOffset;
    if (options_.humFrequency > 0)
      sample += options_.humLevel * Sine(options_.humFrequency, n, rate);
    // Drawn for every sample, so that a dropout leaves the rest unchanged.
    if (noiseDeviation_ > 0) sample += noiseDeviation_ * noise_.Next();
    sample += Click(n);
    const bool dropped = std::any_of(dropouts_.begin(), dropouts_.end(), [n](const auto& span) {
      return n >= span.first && n < span.second;
    });
    out[k] = dropped ? 0.0 : std::clamp(sample, -1.0, 1.0);
  }
  return made;
}

std::vector<double> GenerateToneSignal(const std::vector<std::uint8_t>& bytes,
                                       const ToneSignalOptions& options) {
  ToneSignal signal(bytes, options);
  std::vector<double> samples(static_cast<std::size_t>(signal.Size()));
  signal.Next(samples.data(), samples.size());
  return samples;
}
