#include "signalview/analysis/diagnosis/codec_signature.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "signalview/analysis/diagnostics.h"

namespace {

constexpr double kBinHz = kSampleRate / static_cast<double>(kLongSpectrumSize);
constexpr double kTonesLowHz = 900;
constexpr double kTonesHighHz = 2200;
// Beside the band: clear of the tones' strongest sidelobes, of mains hum
// and its low harmonics, and below the 3.4 kHz where speech codecs and
// telephone lines stop.
constexpr double kBelowFromHz = 400;
constexpr double kBelowToHz = 750;
constexpr double kAboveFromHz = 2400;
constexpr double kAboveToHz = 3300;
// The width of the band the envelope is read in (300 to 2700 Hz).
constexpr double kEnvelopeBandHz = 2400;

double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

double Decibels(double ratio) { return 10 * std::log10(ratio); }

}  // namespace

std::optional<CodecSignature> MeasureCodecSignature(const RecordingAnalysis& analysis) {
  const InBandNoiseState& band = analysis.inBand;
  const LongSpectrumState& spectrum = analysis.longSpectrum;
  if (band.blocks == 0 || !(band.signal > 0) || !(band.noise > 0)) return std::nullopt;
  double tones = 0;
  std::vector<double> beside;
  for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
    const double f = static_cast<double>(k) * kBinHz;
    if (f >= kTonesLowHz && f <= kTonesHighHz) tones += spectrum.power[k];
    if ((f >= kBelowFromHz && f <= kBelowToHz) || (f >= kAboveFromHz && f <= kAboveToHz)) {
      beside.push_back(spectrum.power[k]);
    }
  }
  std::vector<double> peaks;
  for (const float peak : band.peakOverMean) {
    if (peak > 0) peaks.push_back(peak);
  }
  if (!(tones > 0) || beside.empty() || peaks.empty()) return std::nullopt;
  // The median leaves out lines: a pilot, a hum's harmonic.
  const double besideNoise = Median(beside) * kEnvelopeBandHz / kBinHz;
  if (!(besideNoise > 0)) return std::nullopt;
  return CodecSignature{Decibels(band.signal / band.noise), Decibels(tones / besideNoise),
                        Median(peaks)};
}

bool SoundsCoded(const CodecSignature& signature) {
  return signature.envelopeSnrDb < kNeededSnrDb &&
         signature.besideSnrDb - signature.envelopeSnrDb >= kCodecCleanerBesideDb &&
         signature.peakOverMean >= kCodecPeakOverMean;
}
