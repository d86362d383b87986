#include "signalview/analysis/diagnosis/bit_rate.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

// The discriminator: the samples' differences (which keep hum and rumble
// out), mixed down by the tones' centre, 1500 Hz (32 samples a cycle),
// smoothed twice over 16 samples (which nulls the mixed-up images near
// 3000 Hz and passes the tones, +-300 Hz, nearly whole), and the phase's
// turn over 8 samples, which rises and falls with the tone.
constexpr std::size_t kCentrePeriod = 32;
constexpr std::size_t kSmoothing = 16;
constexpr std::size_t kTurnLag = 8;
// The turn of a tone 300 Hz from the centre is 0.31 radians; beyond 1.2
// (750 Hz) lies no tone of the band.
constexpr double kWidestTurn = 1.2;
constexpr double kMeanFollows = 1.0 / 256;
// A change counts only when the new tone then holds this long (noise turns
// the phase briefly); a bit at 2400 bit/s is 20 samples.
constexpr std::size_t kHeldAfterToneChange = 8;

using Complex = std::complex<double>;

const std::array<Complex, kCentrePeriod>& CentreCycle() {
  static const std::array<Complex, kCentrePeriod> cycle = [] {
    std::array<Complex, kCentrePeriod> c{};
    for (std::size_t k = 0; k < kCentrePeriod; ++k) {
      c[k] = std::polar(1.0, -2 * M_PI * static_cast<double>(k) / kCentrePeriod);
    }
    return c;
  }();
  return cycle;
}

// The tone at each sample from `first` on (1 upper, 0 lower), of
// `samples`, whose first `warm` only fill the filters.
std::vector<std::uint8_t> Tones(const std::vector<std::int32_t>& samples, std::size_t warm,
                                std::int64_t first, double meanTurn[2]) {
  const std::array<Complex, kCentrePeriod>& cycle = CentreCycle();
  const std::size_t count = samples.size();
  std::vector<Complex> mixed(count);
  for (std::size_t k = 1; k < count; ++k) {
    const double difference = static_cast<double>(samples[k]) - samples[k - 1];
    const std::int64_t at = first - static_cast<std::int64_t>(warm) + static_cast<std::int64_t>(k);
    const std::int64_t period = static_cast<std::int64_t>(kCentrePeriod);
    mixed[k] = difference * cycle[static_cast<std::size_t>((at % period + period) % period)];
  }
  // Two running sums over kSmoothing samples.
  for (int pass = 0; pass < 2; ++pass) {
    Complex sum = 0;
    std::vector<Complex> smoothed(count);
    for (std::size_t k = 0; k < count; ++k) {
      sum += mixed[k];
      if (k >= kSmoothing) sum -= mixed[k - kSmoothing];
      smoothed[k] = sum;
    }
    mixed.swap(smoothed);
  }
  // Each sample goes to the tone whose mean turn lies nearer, and moves
  // that mean a little: the boundary follows the pair wherever it lies
  // (tuned off, it is not 1500 Hz). A turn beyond the band, where the two
  // tones nearly cancel at a change, moves no mean.
  std::vector<std::uint8_t> tones;
  tones.reserve(count - warm);
  for (std::size_t k = warm; k < count; ++k) {
    const Complex turn = k >= kTurnLag ? mixed[k] * std::conj(mixed[k - kTurnLag]) : Complex{};
    const double angle = std::arg(turn);
    const std::uint8_t tone = angle > (meanTurn[0] + meanTurn[1]) / 2 ? 1 : 0;
    if (std::fabs(angle) < kWidestTurn) meanTurn[tone] += kMeanFollows * (angle - meanTurn[tone]);
    tones.push_back(tone);
  }
  return tones;
}

constexpr double kSampleRateHz = 48000.0;
constexpr std::size_t kShortestSpacing = 12;  // a glitch, not a bit
constexpr double kShortestPeriod = 18;        // 2667 bit/s
constexpr double kLongestPeriod = 170;        // 282 bit/s
// A multiple of the best period that scores within this share of it is
// the bit's period.
constexpr double kNearBest = 0.9;
constexpr double kOddHalvesShare = 0.05;
constexpr double kFewestSpacings = 50;

double Score(const ToneChangesState& changes, double period) {
  double score = 0;
  for (std::size_t s = kShortestSpacing; s <= kLongestToneChange; ++s) {
    // A spacing that never came adds nothing (nor its cosine's time).
    if (changes.spacings[s] == 0) continue;
    score += static_cast<double>(changes.spacings[s]) *
             std::cos(2 * M_PI * static_cast<double>(s) / period);
  }
  return score;
}

// How many spacings fall at an odd multiple of half the period.
double OddHalves(const ToneChangesState& changes, double period) {
  double count = 0;
  for (std::size_t s = kShortestSpacing; s <= kLongestToneChange; ++s) {
    const double halves = static_cast<double>(s) / (period / 2);
    const double nearest = std::round(halves);
    if (static_cast<long>(nearest) % 2 == 1 && std::fabs(halves - nearest) < 0.25) {
      count += static_cast<double>(changes.spacings[s]);
    }
  }
  return count;
}

// The best period near `period`, within a hundredth of it.
double Refine(const ToneChangesState& changes, double period, double* score) {
  double best = period;
  *score = -1e300;
  for (double p = period * 0.99; p <= period * 1.01; p += 0.005) {
    const double s = Score(changes, p);
    if (s > *score) *score = s, best = p;
  }
  return best;
}

}  // namespace

void MeasureToneChanges(ToneChangesState& state, const StageTrace& trace) {
  if (trace.samples.empty()) return;
  const bool follows = trace.firstSample == state.nextSample;
  std::vector<std::int32_t> samples;
  std::size_t warm = 0;
  if (follows) {
    samples.assign(state.history.begin(), state.history.end());
    warm = kToneChangeHistory;
  } else {
    state.lastChange[0] = state.lastChange[1] = -1;
  }
  samples.insert(samples.end(), trace.samples.begin(), trace.samples.end());
  const std::vector<std::uint8_t> tones = Tones(samples, warm, trace.firstSample, state.meanTurn);
  // A stretch of its own starts once the filters are full.
  std::size_t k = follows ? 0 : std::min(tones.size(), kToneChangeHistory);
  if (!follows && k < tones.size()) state.held = tones[k];
  for (; k < tones.size(); ++k) {
    if (tones[k] == state.held) continue;
    const std::size_t until = std::min(tones.size(), k + kHeldAfterToneChange);
    if (std::any_of(tones.begin() + static_cast<std::ptrdiff_t>(k),
                    tones.begin() + static_cast<std::ptrdiff_t>(until),
                    [&state](std::uint8_t t) { return t == state.held; })) {
      continue;
    }
    state.held = tones[k];
    const std::int64_t at = trace.firstSample + static_cast<std::int64_t>(k);
    std::int64_t& last = state.lastChange[state.held];
    if (last >= 0 && at - last <= static_cast<std::int64_t>(kLongestToneChange)) {
      ++state.spacings[static_cast<std::size_t>(at - last)];
    }
    last = at;
  }
  // The newest samples, with those before them where the stretch is short.
  const std::size_t keep = std::min(samples.size(), kToneChangeHistory);
  std::copy(samples.end() - static_cast<std::ptrdiff_t>(keep), samples.end(),
            state.history.end() - static_cast<std::ptrdiff_t>(keep));
  state.nextSample = trace.firstSample + static_cast<std::int64_t>(trace.samples.size());
}

std::optional<double> MeasureBitRate(const ToneChangesState& changes) {
  double total = 0;
  for (std::size_t s = kShortestSpacing; s <= kLongestToneChange; ++s) {
    total += static_cast<double>(changes.spacings[s]);
  }
  // A few spacings (a handful of blocks traced among garbled ones) say
  // nothing.
  if (total < kFewestSpacings) return std::nullopt;
  double coarse = kShortestPeriod;
  double best = -1e300;
  for (double period = kShortestPeriod; period <= kLongestPeriod; period += 0.25) {
    const double score = Score(changes, period);
    if (score > best) best = score, coarse = period;
  }
  // Changes that do not come whole periods apart are no bits to count, nor
  // is a best period at the end of the search.
  if (best < 0.5 * total || coarse > kLongestPeriod - 1) return std::nullopt;
  double bestScore = 0;
  const double period = Refine(changes, coarse, &bestScore);
  // The best period may be a half or a third of the bit's, which scores on
  // the same spacings: the longest multiple that scores as well is the bit,
  // unless a share of the spacings fall at odd multiples of its half (the
  // changes the same way come at least two bits apart, so data whose runs
  // come in pairs scores as well at twice its bit).
  double chosen = period;
  for (int multiple = 2; period * multiple <= kLongestPeriod; ++multiple) {
    double score = 0;
    const double longer = Refine(changes, period * multiple, &score);
    if (score >= kNearBest * bestScore && OddHalves(changes, longer) < kOddHalvesShare * total) {
      chosen = longer;
    }
  }
  return kSampleRateHz / chosen;
}
