#include "signalview/analysis/diagnosis/interference.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

constexpr double kSampleRateHz = 48000.0;
constexpr double kLowestHz = 20.0;  // below it, a DC offset
constexpr double kHumLowestHz = 40.0;
constexpr double kHumHighestHz = 70.0;
constexpr std::ptrdiff_t kLineBins = 3;  // a line under the Hann window spreads over +-3 bins
constexpr double kSurroundingsHz = 100.0;
// Beside the band, clear of the tones' strongest sidelobes.
constexpr double kBesideBelowFromHz = 400.0;
constexpr double kBesideBelowToHz = 750.0;
constexpr double kBesideAboveFromHz = 2400.0;
constexpr double kBesideAboveToHz = 3300.0;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

std::optional<InterferenceLine> FindInterferenceLine(const LongSpectrumState& spectrum) {
  if (spectrum.spectra == 0 || spectrum.power.empty()) return std::nullopt;
  const std::vector<double>& power = spectrum.power;
  const std::ptrdiff_t bins = static_cast<std::ptrdiff_t>(power.size());
  const double binHz = kSampleRateHz / static_cast<double>(kLongSpectrumSize);
  double tones = 0;
  for (std::ptrdiff_t k = 0; k < bins; ++k) {
    const double f = static_cast<double>(k) * binHz;
    if (f >= kKeptBandLowHz && f <= kKeptBandHighHz) tones += power[static_cast<std::size_t>(k)];
  }
  if (tones <= 0) return std::nullopt;
  const std::ptrdiff_t around = static_cast<std::ptrdiff_t>(kSurroundingsHz / binHz);
  std::optional<InterferenceLine> strongest;
  for (std::ptrdiff_t k = kLineBins; k + kLineBins < bins; ++k) {
    const double f = static_cast<double>(k) * binHz;
    const bool outside = f >= kLowestHz && (f < kKeptBandLowHz || f > kKeptBandHighHz) &&
                         (f < kHumLowestHz || f > kHumHighestHz);
    if (!outside) continue;
    const double peak = power[static_cast<std::size_t>(k)];
    // The peak of its line only.
    if (peak < power[static_cast<std::size_t>(k - 1)] ||
        peak < power[static_cast<std::size_t>(k + 1)]) {
      continue;
    }
    std::vector<double> surroundings;
    for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, k - around);
         j <= std::min(bins - 1, k + around); ++j) {
      if (std::abs(j - k) > kLineBins) surroundings.push_back(power[static_cast<std::size_t>(j)]);
    }
    if (peak < kLineOverSurroundings * Median(surroundings)) continue;
    double line = 0;
    for (std::ptrdiff_t j = k - kLineBins; j <= k + kLineBins; ++j)
      line += power[static_cast<std::size_t>(j)];
    const double db = 10 * std::log10(line / tones);
    if (db >= kInterferenceWorthNotingDb && (!strongest || db > strongest->db)) {
      strongest = InterferenceLine{f, db};
    }
  }
  return strongest;
}

std::optional<double> FindRumbleDb(const LongSpectrumState& spectrum) {
  if (spectrum.spectra == 0 || spectrum.power.empty()) return std::nullopt;
  const double binHz = kSampleRateHz / static_cast<double>(kLongSpectrumSize);
  double tones = 0;
  std::vector<double> low;
  std::vector<double> beside;
  for (std::size_t k = 0; k < spectrum.power.size(); ++k) {
    const double f = static_cast<double>(k) * binHz;
    const double power = spectrum.power[k];
    if (f >= kKeptBandLowHz && f <= kKeptBandHighHz) tones += power;
    if (f >= kLowestHz && f < kRumbleTopHz) low.push_back(power);
    if ((f >= kBesideBelowFromHz && f <= kBesideBelowToHz) ||
        (f >= kBesideAboveFromHz && f <= kBesideAboveToHz)) {
      beside.push_back(power);
    }
  }
  if (!(tones > 0) || low.empty() || beside.empty()) return std::nullopt;
  // Medians, which leave out lines: hum, a sub-audible tone.
  const double density = Median(low);
  if (!(density > 0)) return std::nullopt;
  if (density < std::pow(10.0, kRumbleOverBesideDb / 10) * Median(beside)) return std::nullopt;
  double rumble = 0;
  for (const double power : low) rumble += power;
  const double db = 10 * std::log10(rumble / tones);
  if (db < kRumbleWorthNotingDb) return std::nullopt;
  return db;
}

namespace {

// A line that is a harmonic of the mains hum named already belongs to it.
bool HumHarmonic(const Scene& scene, double hz) {
  if (!scene.humMatters || scene.d.humHz <= 0) return false;
  const double harmonic = std::round(hz / scene.d.humHz) * scene.d.humHz;
  return std::fabs(hz - harmonic) <= 3;
}

std::optional<Hint> Find(const Scene& scene, const Named&) {
  if (!scene.lost) return std::nullopt;
  const LongSpectrumState& spectrum = scene.analysis.longSpectrum;
  const std::optional<InterferenceLine> line = FindInterferenceLine(spectrum);
  if (line && !HumHarmonic(scene, line->hz)) {
    const bool below = line->hz < kKeptBandLowHz;
    return Hint{"",
                Format("A tone at %.0f Hz, ", line->hz) + Format("%.0f dB ", std::fabs(line->db)) +
                    (line->db >= 0 ? "above" : "below") +
                    " the tones, lies outside their band (900-2200 Hz) and moves their zero "
                    "crossings" +
                    scene.tones.text + "; filter it out (sox FILE out.wav " +
                    (below ? "highpass 600" : "sinc 900-2200") +
                    ") or take the receiver's audio before its " +
                    (below ? "sub-audible tone is added." : "pilot or carrier is added."),
                scene.tones.startS, scene.tones.endS, Format("tone at %.0f Hz", line->hz)};
  }
  const std::optional<double> rumble = FindRumbleDb(spectrum);
  if (!rumble) return std::nullopt;
  return Hint{"",
              Format("Rumble below %.0f Hz, ", kRumbleTopHz) +
                  Format("%.0f dB ", std::fabs(*rumble)) + (*rumble >= 0 ? "above" : "below") +
                  " the tones (wind, handling, a receiver's hum and thump), moves their zero "
                  "crossings" +
                  scene.tones.text +
                  "; filter it out (sox FILE out.wav highpass 600), or shield the microphone "
                  "or take the receiver's line output.",
              scene.tones.startS, scene.tones.endS, "rumble"};
}

// The high-pass and the band limit come with hum and noise too, under
// their names, where this is not named; tried, they show whether the
// interference costs the frames. The high-pass first: where both recover
// as much, what lies below the tones was the cause.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  if (!basis.Named("interference")) return;
  candidates.push_back({"interference below the tones", 0, {basis.HighPass()}});
  candidates.push_back({"interference", 0, {{StepKind::kBandLimit}}});
}

}  // namespace

extern const Cause kInterference;
const Cause kInterference{"interference", Find, Correct, false, true, true};
