#include "signalview/analysis/diagnostics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "signalview/analysis/bursts.h"
#include "signalview/analysis/diagnosis/bit_rate.h"
#include "signalview/analysis/diagnosis/causes.h"
#include "signalview/analysis/diagnosis/common_rates.h"
#include "signalview/analysis/tone_finder.h"

namespace {

// The power above the band counts as white noise only where its spectrum
// is flat (the geometric mean of its bins at least this share of their
// mean: about 0.9 for noise); the harmonics of a clipped tone or a square
// wave, or a codec's lines, are no noise that reaches the decision, and
// the band's reading stands alone.
constexpr double kFlatAsNoise = 0.5;
constexpr double kHighFromHz = 6000;
constexpr double kHighToHz = 18000;
constexpr std::size_t kMostToneReadings = 24;
constexpr double kHumLowestHz = 40;
constexpr double kHumHighestHz = 70;
constexpr double kHumOverBeside = 10;  // 10 dB
// Noise below the tones' band moves the crossings too (the low end of pink
// noise); the bins of a hum and its harmonics are not counted.
constexpr double kLowNoiseFromHz = 20;
constexpr double kLowNoiseToHz = 200;
constexpr double kToneBandLowHz = 600;
constexpr double kToneBandHighHz = 2700;
constexpr double kBitRateReadableSnrDb = 9.5;

std::optional<double> Decibels(double ratio) {
  if (!(ratio > 0) || !std::isfinite(ratio)) return std::nullopt;
  return 10 * std::log10(ratio);
}

// Signal-to-noise ratio of the tones in their band, from the envelope's
// second and fourth moments.
// The noise's power below the tones' band, as the band's measure counts
// its own (half the real power), leaving out the lines of a hum.
double LowNoise(const LongSpectrumState& spectrum, const Diagnostics& d) {
  if (spectrum.spectra == 0) return 0;
  const double binHz = kSampleRate / static_cast<double>(kLongSpectrumSize);
  double sum = 0;
  for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    if (f < kLowNoiseFromHz || f >= kLowNoiseToHz) continue;
    if (d.humDb) {
      const double harmonic = std::round(f / d.humHz) * d.humHz;
      if (std::fabs(f - harmonic) <= 3 * binHz) continue;
    }
    sum += spectrum.power[k];
  }
  return sum / static_cast<double>(spectrum.spectra) / 2;
}

// Signal-to-noise ratio of the tones: the noise in their band and below it.
std::optional<double> InBandSnrDb(const InBandNoiseState& band, double lowNoise) {
  if (band.blocks == 0) return std::nullopt;
  const double blocks = static_cast<double>(band.blocks);
  const double noise = band.noise / blocks + lowNoise;
  if (noise <= 0) return 60.0;  // no noise to speak of
  return Decibels(band.signal / blocks / noise);
}

// How flat the mean spectrum is from 6 to 18 kHz, where the white reading
// measures: the geometric mean of the bins over their mean.
double HighFlatness(const LongSpectrumState& spectrum) {
  const double binHz = kSampleRate / static_cast<double>(kLongSpectrumSize);
  double logs = 0;
  double sum = 0;
  double bins = 0;
  for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    if (f < kHighFromHz || f > kHighToHz || !(spectrum.power[k] > 0)) continue;
    logs += std::log(spectrum.power[k]);
    sum += spectrum.power[k];
    ++bins;
  }
  return bins > 0 ? std::exp(logs / bins) / (sum / bins) : 0;
}

// `flatNoise`: the power above the band is flat, white noise.
std::optional<double> SnrDb(const RecordingAnalysis& analysis, const Diagnostics& d,
                            bool flatNoise) {
  const NoiseMeterState& noise = analysis.noise;
  std::optional<double> white;
  if (noise.signalBlocks > 0 && noise.noiseEnergy > 0) {
    white = Decibels(noise.signalEnergy / noise.noiseEnergy);
  }
  const std::optional<double> inBand =
      InBandSnrDb(analysis.inBand, LowNoise(analysis.longSpectrum, d));
  if (!inBand) return white;
  if (!white || !flatNoise) return inBand;
  return std::min(*white, *inBand);
}

// The signal-to-noise ratio that white noise needs to bring the
// hundredth percentile of the decision margin as low as it is: the noise
// as the decision feels it, whatever its kind. Calibrated on tonegen's
// frames; above 18 dB the margin hardly moves, below 10 dB it is gone.
std::optional<double> MarginSnrDb(double hundredth) {
  static const double kMargins[] = {31, 83, 136, 196, 239};
  static const double kSnrs[] = {10, 12, 14, 16, 18};
  if (hundredth < kMargins[0]) return std::nullopt;
  for (std::size_t k = 1; k < std::size(kMargins); ++k) {
    if (hundredth <= kMargins[k]) {
      const double t = (hundredth - kMargins[k - 1]) / (kMargins[k] - kMargins[k - 1]);
      return kSnrs[k - 1] + t * (kSnrs[k] - kSnrs[k - 1]);
    }
  }
  return kSnrs[std::size(kSnrs) - 1];
}

// The value below which `share` of the counted values lie.
template <std::size_t N>
std::optional<double> Percentile(const std::array<std::uint64_t, N>& counts, double share) {
  std::uint64_t total = 0;
  for (const std::uint64_t c : counts) total += c;
  if (total == 0) return std::nullopt;
  const double wanted = share * static_cast<double>(total);
  double below = 0;
  for (std::size_t k = 0; k < N; ++k) {
    below += static_cast<double>(counts[k]);
    if (below >= wanted) return static_cast<double>(k);
  }
  return static_cast<double>(N - 1);
}

// The sender's bit period from the spacings of the changes of decision,
// which come whole bit periods apart (give or take the same amount either
// way, as the level rises and falls through 300): the period that lines
// them up best.
// `noisy`: noise adds changes of its own, which line up with no period.
std::optional<double> BitRate(const DecisionMarginState& decisions, bool noisy) {
  constexpr std::size_t kShortestSpacing = 24;  // a glitch, not a bit
  constexpr double kShortestPeriod = 30;
  constexpr double kLongestPeriod = 50;
  std::uint64_t total = 0;
  for (std::size_t s = kShortestSpacing; s <= kLongestChange; ++s)
    total += decisions.changeSpacings[s];
  if (total < 20) return std::nullopt;
  double bestPeriod = 0;
  double bestScore = -1e300;
  for (double period = kShortestPeriod; period <= kLongestPeriod; period += 0.005) {
    double score = 0;
    for (std::size_t s = kShortestSpacing; s <= kLongestChange; ++s) {
      // A spacing that never came adds nothing (nor its cosine's time).
      if (decisions.changeSpacings[s] == 0) continue;
      score += static_cast<double>(decisions.changeSpacings[s]) *
               std::cos(2 * M_PI * static_cast<double>(s) / period);
    }
    if (score > bestScore) {
      bestScore = score;
      bestPeriod = period;
    }
  }
  // A best period at the end of the search is no period of bits.
  if (bestPeriod < kShortestPeriod + 0.5 || bestPeriod > kLongestPeriod - 0.5) return std::nullopt;
  // Changes that do not come whole periods apart are no bits to count.
  if (bestScore < (noisy ? 0.2 : 0.5) * static_cast<double>(total)) return std::nullopt;
  return kSampleRate / bestPeriod;
}

double SumBins(const LongSpectrumState& spectrum, double fromHz, double toHz, double binHz) {
  double sum = 0;
  for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    if (f >= fromHz && f <= toHz) sum += spectrum.power[k];
  }
  return sum;
}

// Mains hum: the strongest line between 40 and 70 Hz against the tones'
// band, both as mean power per spectrum.
void FindHum(const LongSpectrumState& spectrum, Diagnostics& d) {
  if (spectrum.spectra == 0) return;
  const double binHz = kSampleRate / static_cast<double>(kLongSpectrumSize);
  std::size_t peak = 0;
  for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    if (f >= kHumLowestHz && f <= kHumHighestHz &&
        (peak == 0 || spectrum.power[k] > spectrum.power[peak])) {
      peak = k;
    }
  }
  if (peak == 0) return;
  // A line, not the low end of noise: well above the bins beside it.
  const double beside = std::max(spectrum.power[peak - 4], spectrum.power[peak + 4]);
  if (spectrum.power[peak] < kHumOverBeside * beside) return;
  const double humHz = static_cast<double>(peak) * binHz;
  const double hum = SumBins(spectrum, humHz - 2.5 * binHz, humHz + 2.5 * binHz, binHz) /
                     static_cast<double>(spectrum.spectra);
  const std::uint64_t toneSpectra =
      spectrum.spectraWithTones > 0 ? spectrum.spectraWithTones : spectrum.spectra;
  const double tones =
      SumBins(spectrum, kToneBandLowHz, kToneBandHighHz, binHz) / static_cast<double>(toneSpectra);
  d.humHz = std::fabs(humHz - 50) < std::fabs(humHz - 60) ? 50 : 60;
  d.humDb = Decibels(hum / tones);
}

// The power-weighted mean frequency of the recording and whether its power
// is concentrated as two tones' is (90 % of it within a band narrower than
// that mean), for tones that the crossings cannot resolve.
std::optional<double> ConcentratedCentreHz(const LongSpectrumState& spectrum) {
  if (spectrum.spectra == 0) return std::nullopt;
  const double binHz = kSampleRate / static_cast<double>(kLongSpectrumSize);
  std::vector<double> bins;
  double total = 0;
  double moment = 0;
  for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    if (f < 100) continue;
    bins.push_back(spectrum.power[k]);
    total += spectrum.power[k];
    moment += spectrum.power[k] * f;
  }
  if (!(total > 0)) return std::nullopt;
  std::sort(bins.begin(), bins.end(), std::greater<double>());
  double held = 0;
  std::size_t used = 0;
  while (used < bins.size() && held < 0.9 * total) held += bins[used++];
  const double centre = moment / total;
  if (static_cast<double>(used) * binHz > centre) return std::nullopt;
  return centre;
}

// At most kMostToneReadings readings, each the mean of a run of them.
std::vector<ToneReading> FewerReadings(const std::vector<ToneReading>& readings) {
  const std::size_t groups = std::min(readings.size(), kMostToneReadings);
  std::vector<ToneReading> fewer;
  for (std::size_t g = 0; g < groups; ++g) {
    const std::size_t first = g * readings.size() / groups;
    const std::size_t end = (g + 1) * readings.size() / groups;
    ToneReading mean{0, 0, 0};
    std::size_t lows = 0;
    std::size_t highs = 0;
    for (std::size_t r = first; r < end; ++r) {
      mean.timeS += readings[r].timeS;
      if (readings[r].lowHz > 0) mean.lowHz += readings[r].lowHz, ++lows;
      if (readings[r].highHz > 0) mean.highHz += readings[r].highHz, ++highs;
    }
    mean.timeS /= static_cast<double>(end - first);
    mean.lowHz = lows > 0 ? mean.lowHz / static_cast<double>(lows) : 0;
    mean.highHz = highs > 0 ? mean.highHz / static_cast<double>(highs) : 0;
    fewer.push_back(mean);
  }
  return fewer;
}

double ToneSwing(const std::vector<ToneReading>& readings) {
  double lowest = 0;
  double highest = 0;
  bool any = false;
  for (const ToneReading& r : readings) {
    if (r.lowHz <= 0 || r.highHz <= 0) continue;
    const double centre = (r.lowHz + r.highHz) / 2;
    lowest = any ? std::min(lowest, centre) : centre;
    highest = any ? std::max(highest, centre) : centre;
    any = true;
  }
  return highest - lowest;
}

RawLayout LikelyRawLayout(const RawLayoutState& layouts) {
  // Another layout must be far smoother than the one read: its distance
  // from a perfectly smooth signal at most 40 % of the read one's.
  const double asRead = RawLayoutCorrelation(layouts, 0);
  std::size_t best = 0;
  for (std::size_t l = 1; l < kRawLayouts; ++l) {
    const double c = RawLayoutCorrelation(layouts, l);
    if (c >= 0.8 && 1 - c <= 0.4 * (1 - asRead) && c > RawLayoutCorrelation(layouts, best)) {
      best = l;
    }
  }
  return static_cast<RawLayout>(best);
}

// The rate that would make the two tones 1200 and 1800 Hz, given the rate
// that the samples are taken to have; none when a shifted tuning explains
// the tones better than a scaled rate.
std::optional<double> RecordedRate(double low, double high, double presumedRate) {
  const double scale = (low / kOneToneHz + high / kZeroToneHz) / 2;
  const double scaledMiss =
      std::fabs(low - kOneToneHz * scale) + std::fabs(high - kZeroToneHz * scale);
  const double shiftedMiss = std::fabs((low - kOneToneHz) - (high - kZeroToneHz));
  if (std::fabs(scale - 1) < 0.03 || scaledMiss > 20 * std::max(1.0, scale) || shiftedMiss < 30) {
    return std::nullopt;
  }
  return presumedRate / scale;
}

// The common rate within 4 % (those lie 8.8 % apart and more), else the rate.
double CommonRate(double rate) {
  for (const double common : kCommonRates) {
    if (std::fabs(rate - common) <= 0.04 * common) return common;
  }
  return rate;
}

}  // namespace

Diagnostics Diagnose(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                     const Experiment* experiment) {
  Diagnostics d;
  d.samples = analysis.sampleCount;
  d.durationS = static_cast<double>(d.samples) / kSampleRate;
  d.tonesHz = FindRecordingTones(analysis.spacing);
  FindHum(analysis.longSpectrum, d);
  const bool flatNoise = HighFlatness(analysis.longSpectrum) >= kFlatAsNoise;
  if (!d.tonesHz.empty()) d.snrDb = SnrDb(analysis, d, flatNoise);
  const std::optional<double> hundredth = Percentile(analysis.decisions.margins, 0.01);
  const std::optional<double> marginSnr = hundredth ? MarginSnrDb(*hundredth) : std::nullopt;
  // Noise that is not white and reads worse than it decides (a codec's, an
  // echo's) counts as the decision feels it.
  if (!flatNoise && d.snrDb && marginSnr && *marginSnr > *d.snrDb && *d.snrDb < kNeededSnrDb) {
    d.snrDb = std::min(*marginSnr, kNeededSnrDb);
  }
  const SampleSharesState& shares = analysis.shares;
  if (shares.samples > 0) {
    const double samples = static_cast<double>(shares.samples);
    d.zeroShare = static_cast<double>(shares.zeros) / samples;
    d.fullScaleShare = static_cast<double>(shares.fullScale) / samples;
    d.dcOffset = shares.sum / samples;
  }
  if (shares.rises > 0) {
    d.risesThroughZeroShare =
        static_cast<double>(shares.risesThroughZero) / static_cast<double>(shares.rises);
  }
  d.invertedSyncWords = analysis.invertedSync.found;
  // In stronger noise most changes of decision are the noise's own.
  if (!d.snrDb || *d.snrDb >= kBitRateReadableSnrDb) {
    d.bitRate = BitRate(analysis.decisions, d.snrDb && *d.snrDb < kNeededSnrDb);
    // Bits far from 1200 bit/s show only over the whole range of rates (at
    // 600 bit/s every second change falls where 1200 bit/s would put one),
    // and at 2400 bit/s only in changes of tone that the decisions cannot
    // follow.
    const std::optional<double> anyRate = MeasureBitRate(analysis.toneChanges);
    if (anyRate && std::fabs(*anyRate / kBitRate - 1) > kOtherBitRate) d.bitRate = anyRate;
  }
  d.marginMedian = Percentile(analysis.decisions.margins, 0.5);
  d.marginTenth = Percentile(analysis.decisions.margins, 0.1);
  d.toneBalanceDb = ToneBalanceDb(analysis.toneLevels);
  d.tonesOverTime = FewerReadings(analysis.toneReadings);
  d.toneSwingHz = ToneSwing(analysis.toneReadings);
  d.bursts = FindBursts(analysis);
  d.frameTally = TallyFrames(analysis.frames);
  d.label = facts.label;
  d.soxWarnings = facts.soxWarnings;
  if (facts.raw) d.rawLayout = LikelyRawLayout(analysis.rawLayouts);
  const double presumedRate = facts.label.rate > 0 ? facts.label.rate : kSampleRate;
  if (d.tonesHz.size() == 2) {
    const std::optional<double> rate = RecordedRate(d.tonesHz[0], d.tonesHz[1], presumedRate);
    if (rate) d.recordedRate = CommonRate(*rate);
    // Tones that moved during the readings hide their scale; the bits
    // keep it: a bit rate that names a common rate, with the tones' centre
    // scaled alike.
    if (!d.recordedRate && d.bitRate) {
      const double bitScale = *d.bitRate / kBitRate;
      const double toneScale = (d.tonesHz[0] + d.tonesHz[1]) / (kOneToneHz + kZeroToneHz);
      const double rate = CommonRate(presumedRate / bitScale);
      if (std::fabs(bitScale - 1) >= 0.03 && std::fabs(toneScale / bitScale - 1) <= 0.04 &&
          rate != presumedRate && std::fabs(presumedRate / bitScale / rate - 1) <= 0.01) {
        d.recordedRate = rate;
      }
    }
  } else if (d.tonesHz.empty() && analysis.frames.empty()) {
    // (Frames decoded at the presumed rate say it is not 10 % off.)
    const std::optional<double> centre = ConcentratedCentreHz(analysis.longSpectrum);
    const double nominalCentre = (kOneToneHz + kZeroToneHz) / 2;
    if (centre && std::fabs(*centre / nominalCentre - 1) >= 0.1) {
      d.recordedRate = CommonRate(presumedRate * nominalCentre / *centre);
    }
  }
  d.hints = NameCauses(analysis, facts, d, experiment);
  return d;
}
