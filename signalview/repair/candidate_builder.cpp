#include "signalview/repair/candidate_builder.h"

#include <algorithm>
#include <cmath>

#include "signalview/repair/level_step.h"
#include "signalview/repair/repair_rate.h"

namespace {

constexpr double kLowestHighPassHz = 300.0;
constexpr double kHighestHighPassHz = 700.0;
constexpr double kSmallestOffsetHz = 20.0;  // the detector does not notice less
constexpr double kBlindShiftsHz[] = {-300.0, -150.0, 150.0, 300.0};
constexpr double kClockErrorsPercent[] = {-5.0, -3.5, -2.0, 2.0, 3.5, 5.0};
// The bit clock follows a sender this close by itself.
constexpr double kSmallestClockErrorPercent = 0.5;
// A bit rate further off is a wrong sample rate, which the rates answer.
constexpr double kLargestClockErrorPercent = 5.0;
// A wrong rate scales the tones; rates that would put them this far from
// where the recording shows them are not tried.
constexpr double kRateTolerance = 0.12;

}  // namespace

std::vector<RepairCandidate> BuildCandidates(const Diagnostics& diagnostics, double peak,
                                             const RepairReadings& readings) {
  std::vector<RepairCandidate> candidates;
  const bool twoTones = diagnostics.tonesHz.size() == 2;
  const double low = twoTones ? diagnostics.tonesHz[0] : kOneToneHz;
  const double high = twoTones ? diagnostics.tonesHz[1] : kZeroToneHz;
  const double offset = kToneMiddleHz - 0.5 * (low + high);

  const StepSettings highPass{StepKind::kHighPass,
                          std::clamp(0.5 * low, kLowestHighPassHz, kHighestHighPassHz)};
  const StepSettings band{StepKind::kBandLimit};
  // Tones that drift may show no steady pair over the whole recording, but
  // the first stretch where the diagnosis read two gives where they start.
  const auto firstPair = std::find_if(
      diagnostics.tonesOverTime.begin(), diagnostics.tonesOverTime.end(),
      [](const ToneReading& tones) { return tones.lowHz > 0 && tones.highHz > tones.lowHz; });
  const bool startsFromFirstPair = !twoTones && firstPair != diagnostics.tonesOverTime.end();
  const StepSettings follow{StepKind::kToneFollow, startsFromFirstPair ? firstPair->lowHz : low,
                        startsFromFirstPair ? firstPair->highHz : high};

  // Exact zeros at the crossings can also vanish under a filter; where the
  // diagnosis names them, lifting them comes first among equals.
  const auto hinted = [&diagnostics](const char* code) {
    return std::any_of(diagnostics.hints.begin(), diagnostics.hints.end(),
                       [code](const Hint& hint) { return hint.code == code; });
  };
  const bool exactZeros = hinted("exact_zeros");
  if (exactZeros) candidates.push_back({"exact zeros", 0, {{StepKind::kZeroLift}}});
  candidates.push_back({"DC, hum", 0, {highPass}});
  candidates.push_back({"noise", 0, {band}});
  candidates.push_back({"DC, hum, noise", 0, {highPass, band}});
  const bool offTones = twoTones && std::fabs(offset) >= kSmallestOffsetHz;
  if (offTones) {
    const StepSettings shift{StepKind::kFrequencyShift, offset};
    candidates.push_back({"tone offset", 0, {shift}});
    candidates.push_back({"tone offset, noise", 0, {shift, band}});
    candidates.push_back({"DC, hum, tone offset", 0, {highPass, shift}});
    candidates.push_back({"tone offset, swapped tones", 0, {shift, {StepKind::kToneSwap}}});
  }
  // Exact zeros hide every other crossing, so the tones read may be wrong.
  if (!twoTones || exactZeros) {
    for (const double hz : kBlindShiftsHz) {
      candidates.push_back({"tone offset (blind)", 0, {{StepKind::kFrequencyShift, hz}}});
    }
  }
  candidates.push_back({"drifting tones", 0, {follow}});
  candidates.push_back({"drifting tones, noise", 0, {follow, band}});
  candidates.push_back({"DC, hum, drifting tones", 0, {highPass, follow}});
  candidates.push_back({"swapped tones", 0, {{StepKind::kToneSwap}}});
  const double gain = peak > 0 ? LevelStep::kTargetPeak / peak : 1.0;
  candidates.push_back(
      {"8-bit or quiet audio", 0, {{StepKind::kZeroLift}, {StepKind::kLevel, gain}}});
  // Samples taken at `rate` but stated at the stated rate show their tones
  // scaled by stated / rate: their spacing tells, which a shift leaves alone.
  double seenScale = 0;  // not known
  if (twoTones) {
    seenScale = (high - low) / (kZeroToneHz - kOneToneHz);
  } else if (startsFromFirstPair) {
    seenScale = (firstPair->highHz - firstPair->lowHz) / (kZeroToneHz - kOneToneHz);
  }
  // The rate the diagnosis found the tones to have been recorded at, if it
  // did; else every common rate that fits the tones seen.
  std::vector<double> rates(kCommonRates.begin(), kCommonRates.end());
  if (diagnostics.recordedRate) rates = {*diagnostics.recordedRate};
  const auto fits = [&](double rate) {
    const double scale = readings.statedRate() / rate;
    return seenScale <= 0 || std::fabs(scale / seenScale - 1.0) <= kRateTolerance;
  };
  // Samples that are at 48 000 already need no resampling.
  const auto atRate = [](double rate) {
    return rate == kRepairRate ? std::vector<StepSettings>{}
                               : std::vector<StepSettings>{{StepKind::kRealRate, rate}};
  };
  // The other readings (a channel, a raw sample format) are at the stated
  // rate, as the samples are in the file: at it, and at the rates that fit,
  // since a wrong header and cancelling channels come together too.
  for (const std::size_t reading : readings.alternatives()) {
    const std::string& fault = readings.readings()[reading].fault;
    std::vector<StepSettings> steps = atRate(readings.statedRate());
    candidates.push_back({fault, reading, steps});
    // The mix that cancels shows no noise, nor anything else, to diagnose.
    steps.push_back(band);
    candidates.push_back({fault + ", noise", reading, steps});
    for (const double rate : rates) {
      if (rate != readings.statedRate() && fits(rate)) {
        candidates.push_back({fault + ", wrong rate", reading, atRate(rate)});
      }
    }
  }
  if (readings.native()) {
    for (const double rate : rates) {
      if (rate == readings.statedRate() || !fits(rate)) continue;
      std::vector<StepSettings> steps = atRate(rate);
      candidates.push_back({"wrong rate", *readings.native(), steps});
      // Only with the rate pinned down: blind, they would triple the work.
      // Tones the wrong way round show no inverted sync words at a wrong rate.
      if (seenScale > 0 || diagnostics.recordedRate) {
        std::vector<StepSettings> swapped = steps;
        swapped.push_back({StepKind::kToneSwap});
        steps.push_back({StepKind::kToneFollow, kOneToneHz, kZeroToneHz});
        candidates.push_back({"wrong rate, drifting tones", *readings.native(), steps});
        candidates.push_back({"wrong rate, swapped tones", *readings.native(), swapped});
      }
    }
  }
  // The sender's bit clock after the rates, so that a wrong rate, which
  // scales the bits and the tones alike, wins a tie. The bit rate the
  // diagnosis measured, if it did without noise to pull it; else a few
  // guesses.
  std::vector<double> clockErrors;
  if (diagnostics.bitRate && !(diagnostics.snrDb && *diagnostics.snrDb < kNeededSnrDb)) {
    const double percent = 100.0 * (*diagnostics.bitRate / kBitRate - 1.0);
    if (std::fabs(percent) >= kSmallestClockErrorPercent &&
        std::fabs(percent) <= kLargestClockErrorPercent) {
      clockErrors.push_back(percent);
    }
  } else {
    clockErrors.assign(std::begin(kClockErrorsPercent), std::end(kClockErrorsPercent));
  }
  // A clock that is off comes with the other faults too: with what the
  // diagnosis names besides (noise, swapped tones, an offset of the tones,
  // which the shift back after the clock takes along).
  std::vector<StepSettings> besides;
  std::string alsoNamed;
  if (hinted("low_snr")) {
    besides.push_back(band);
    alsoNamed += ", noise";
  }
  if (hinted("tones_swapped")) {
    besides.push_back({StepKind::kToneSwap});
    alsoNamed += ", swapped tones";
  }
  if (offTones) alsoNamed += ", tone offset";
  const double middle = offTones ? kToneMiddleHz - offset : kToneMiddleHz;
  for (const double percent : clockErrors) {
    const double ratio = 1.0 + percent / 100.0;
    const StepSettings clock{StepKind::kClockCorrection, percent};
    candidates.push_back(
        {"sender's bit clock",
         0,
         {clock, {StepKind::kFrequencyShift, kToneMiddleHz - kToneMiddleHz / ratio}}});
    if (alsoNamed.empty()) continue;
    std::vector<StepSettings> steps = besides;
    steps.push_back(clock);
    steps.push_back({StepKind::kFrequencyShift, kToneMiddleHz - middle / ratio});
    candidates.push_back({"bit clock" + alsoNamed, 0, steps});
  }
  return candidates;
}
