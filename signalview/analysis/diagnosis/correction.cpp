#include "signalview/analysis/diagnosis/correction.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "signalview/analysis/diagnosis/common_rates.h"

namespace {

constexpr double kLowestHighPassHz = 300.0;
constexpr double kHighestHighPassHz = 700.0;
// A wrong rate scales the tones; rates that would put them this far from
// where the recording shows them are not tried.
constexpr double kRateTolerance = 0.12;
constexpr double kSmallestShiftHz = 20.0;

}  // namespace

bool CorrectionBasis::Named(const char* code) const {
  return (trying != nullptr && std::string_view(trying) == code) ||
         std::any_of(diagnostics.hints.begin(), diagnostics.hints.end(),
                     [code](const Hint& hint) { return hint.code == code; });
}

double CorrectionBasis::LowTone() const {
  return diagnostics.tonesHz.size() == 2 ? diagnostics.tonesHz[0] : kOneToneHz;
}

double CorrectionBasis::HighTone() const {
  return diagnostics.tonesHz.size() == 2 ? diagnostics.tonesHz[1] : kZeroToneHz;
}

bool CorrectionBasis::OffTones() const {
  return diagnostics.tonesHz.size() == 2 && std::fabs(Offset()) >= kSmallestShiftHz;
}

const ToneReading* CorrectionBasis::FirstPair() const {
  const auto first = std::find_if(
      diagnostics.tonesOverTime.begin(), diagnostics.tonesOverTime.end(),
      [](const ToneReading& tones) { return tones.lowHz > 0 && tones.highHz > tones.lowHz; });
  return first == diagnostics.tonesOverTime.end() ? nullptr : &*first;
}

double CorrectionBasis::SeenScale() const {
  if (diagnostics.tonesHz.size() == 2) {
    return (diagnostics.tonesHz[1] - diagnostics.tonesHz[0]) / (kZeroToneHz - kOneToneHz);
  }
  // Tones that drift keep their spacing: its mean over time.
  double sum = 0;
  std::size_t pairs = 0;
  for (const ToneReading& r : diagnostics.tonesOverTime) {
    if (r.lowHz <= 0 || r.highHz <= r.lowHz) continue;
    sum += r.highHz - r.lowHz;
    ++pairs;
  }
  return pairs > 0 ? sum / static_cast<double>(pairs) / (kZeroToneHz - kOneToneHz) : 0;
}

std::vector<double> CorrectionBasis::Rates() const {
  std::vector<double> rates(kCommonRates.begin(), kCommonRates.end());
  if (diagnostics.recordedRate) rates = {*diagnostics.recordedRate};
  const double seen = SeenScale();
  std::vector<double> fitting;
  for (const double rate : rates) {
    const double scale = statedRate / rate;
    if (rate != statedRate && (seen <= 0 || std::fabs(scale / seen - 1.0) <= kRateTolerance)) {
      fitting.push_back(rate);
    }
  }
  return fitting;
}

std::vector<StepSettings> CorrectionBasis::AtRate(double rate) {
  return rate == kRepairRate ? std::vector<StepSettings>{}
                             : std::vector<StepSettings>{{StepKind::kRealRate, rate}};
}

StepSettings CorrectionBasis::HighPass() const {
  return {StepKind::kHighPass, std::clamp(0.5 * LowTone(), kLowestHighPassHz, kHighestHighPassHz)};
}

void CorrectionBasis::AddReading(const Alternative& alternative,
                                 std::vector<RepairCandidate>& candidates) const {
  std::vector<StepSettings> steps = AtRate(statedRate);
  candidates.push_back({alternative.fault, alternative.reading, steps});
  steps.push_back({StepKind::kBandLimit});
  candidates.push_back({alternative.fault + ", noise", alternative.reading, steps});
  for (const double rate : Rates()) {
    candidates.push_back({alternative.fault + ", wrong rate", alternative.reading, AtRate(rate)});
  }
}
