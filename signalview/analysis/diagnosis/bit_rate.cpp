#include "signalview/analysis/diagnosis/bit_rate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSampleRateHz = 48000.0;
constexpr std::size_t kShortestSpacing = 12;  // a glitch, not a bit
constexpr double kShortestPeriod = 18;        // 2667 bit/s
constexpr double kLongestPeriod = 170;        // 282 bit/s
// A multiple of the best period that scores within this share of it is
// the bit's period.
constexpr double kNearBest = 0.9;
constexpr double kOddHalvesShare = 0.05;

double Score(const DecisionMarginState& decisions, double period) {
  double score = 0;
  for (std::size_t s = kShortestSpacing; s <= kLongestChange; ++s) {
    score += static_cast<double>(decisions.changeSpacings[s]) *
             std::cos(2 * M_PI * static_cast<double>(s) / period);
  }
  return score;
}

// How many spacings fall at an odd multiple of half the period.
double OddHalves(const DecisionMarginState& decisions, double period) {
  double count = 0;
  for (std::size_t s = kShortestSpacing; s <= kLongestChange; ++s) {
    const double halves = static_cast<double>(s) / (period / 2);
    const double nearest = std::round(halves);
    if (static_cast<long>(nearest) % 2 == 1 && std::fabs(halves - nearest) < 0.25) {
      count += static_cast<double>(decisions.changeSpacings[s]);
    }
  }
  return count;
}

// The best period near `period`, within a hundredth of it.
double Refine(const DecisionMarginState& decisions, double period, double* score) {
  double best = period;
  *score = -1e300;
  for (double p = period * 0.99; p <= period * 1.01; p += 0.005) {
    const double s = Score(decisions, p);
    if (s > *score) *score = s, best = p;
  }
  return best;
}

}  // namespace

std::optional<double> MeasureBitRate(const DecisionMarginState& decisions) {
  double total = 0;
  for (std::size_t s = kShortestSpacing; s <= kLongestChange; ++s) {
    total += static_cast<double>(decisions.changeSpacings[s]);
  }
  if (total < 20) return std::nullopt;
  double coarse = kShortestPeriod;
  double best = -1e300;
  for (double period = kShortestPeriod; period <= kLongestPeriod; period += 0.25) {
    const double score = Score(decisions, period);
    if (score > best) best = score, coarse = period;
  }
  // Changes that do not come whole periods apart are no bits to count.
  if (best < 0.5 * total) return std::nullopt;
  double bestScore = 0;
  const double period = Refine(decisions, coarse, &bestScore);
  // The best period may be a half or a third of the bit's, which scores on
  // the same spacings: the longest multiple that scores as well is the bit,
  // unless a share of the spacings fall at odd multiples of its half (the
  // changes the same way come at least two bits apart, so data whose runs
  // come in pairs scores as well at twice its bit).
  double chosen = period;
  for (int multiple = 2; period * multiple <= kLongestPeriod; ++multiple) {
    double score = 0;
    const double longer = Refine(decisions, period * multiple, &score);
    if (score >= kNearBest * bestScore && OddHalves(decisions, longer) < kOddHalvesShare * total) {
      chosen = longer;
    }
  }
  return kSampleRateHz / chosen;
}
