#include "signalview/analysis/diagnosis/speed_readings.h"

#include <algorithm>
#include <cmath>

#include "demodulator/stages/block.h"

namespace {

// The rate that the stages' timing presumes, and the period at the
// detector's boundary (1440 Hz), which parts the two tones' periods (the
// pass's header, which holds both, includes this one's).
constexpr double kRate = 48000.0;
constexpr double kBoundarySpan = kRate / 1440.0;
constexpr std::int64_t kNominalPeriod = 40;
// A stretch tells the tones' speed from this many steady spans (a stretch
// of tones holds about 40).
constexpr std::uint32_t kFewestSpans = 12;
// Runs of stretches: a gap of more than a few stretches (noise took the
// tones) parts them; longer than 10 s, a tape's swing keeps no phase.
constexpr std::size_t kLongestGap = 3;
constexpr double kLongestRunS = 10.0;
// Swings a run shows at least 1.5 periods of count for it; a run of fewer
// stretches says nothing.
constexpr double kFewestPeriods = 1.5;
constexpr std::size_t kFewestPoints = 12;
constexpr double kSlowestHz = 0.3;
constexpr double kFastestHz = 10.0;

struct Point {
  double t;  // seconds
  double y;
};

// The fit of a sine of angular frequency w, beside a mean and a trend, to
// the points of one run, first to last (not included).
struct RunFit {
  double explained = 0;
  double total = 0;
  double amplitude = 0;
};

RunFit FitSine(const std::vector<Point>& points, std::size_t first, std::size_t last, double w) {
  RunFit fit;
  const double n = static_cast<double>(last - first);
  double meanT = 0;
  double meanY = 0;
  for (std::size_t k = first; k < last; ++k) meanT += points[k].t, meanY += points[k].y;
  meanT /= n;
  meanY /= n;
  double tt = 0;
  for (std::size_t k = first; k < last; ++k) tt += (points[k].t - meanT) * (points[k].t - meanT);
  if (tt <= 0) return fit;
  // Inner products after taking out the mean and the trend: the raw ones
  // less their parts along the two (orthonormal) directions.
  double c1 = 0, s1 = 0, c2 = 0, s2 = 0, y2 = 0;
  double cc = 0, ss = 0, cs = 0, yc = 0, ys = 0, yy = 0;
  // The stretches lie a fixed step apart but where a run has gaps, so the
  // sine turns by one rotation from point to point: computed afresh only
  // where the step changes.
  double c = 0, s = 0;
  double stepC = 1, stepS = 0;
  double step = -1;
  for (std::size_t k = first; k < last; ++k) {
    const double dt = points[k].t - meanT;
    const double since = k > first ? points[k].t - points[k - 1].t : -1;
    if (k > first && std::fabs(since - step) < 1e-9) {
      const double turned = c * stepC - s * stepS;
      s = s * stepC + c * stepS;
      c = turned;
    } else {
      c = std::cos(w * dt);
      s = std::sin(w * dt);
      if (k > first) {
        step = since;
        stepC = std::cos(w * step);
        stepS = std::sin(w * step);
      }
    }
    const double y = points[k].y - meanY;
    c1 += c, s1 += s;
    c2 += c * dt, s2 += s * dt, y2 += y * dt;
    cc += c * c, ss += s * s, cs += c * s, yc += y * c, ys += y * s, yy += y * y;
  }
  const double q = 1.0 / std::sqrt(tt);
  c2 *= q, s2 *= q, y2 *= q;
  cc -= c1 * c1 / n + c2 * c2;
  ss -= s1 * s1 / n + s2 * s2;
  cs -= c1 * s1 / n + c2 * s2;
  // y has no mean left, so no part along the first direction.
  yc -= c2 * y2;
  ys -= s2 * y2;
  yy -= y2 * y2;
  const double det = cc * ss - cs * cs;
  fit.total = yy;
  if (det <= 1e-12 * (cc * ss) || yy <= 0) return fit;
  const double a = (yc * ss - ys * cs) / det;
  const double b = (ys * cc - yc * cs) / det;
  fit.explained = std::clamp(a * yc + b * ys, 0.0, yy);
  fit.amplitude = std::hypot(a, b);
  return fit;
}

// The runs of stretches: where each begins, and one past the last.
std::vector<std::size_t> RunStarts(const std::vector<SpeedStretch>& stretches) {
  std::vector<std::size_t> starts;
  const std::size_t longest =
      static_cast<std::size_t>(kLongestRunS * kRate / kBlockSamples);
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    const bool gap = k == 0 || stretches[k].block - stretches[k - 1].block >
                                   (kLongestGap + 1) * kSpeedStretchBlocks;
    if (gap || stretches[k].block - stretches[starts.back()].block >= longest) {
      starts.push_back(k);
    }
  }
  starts.push_back(stretches.size());
  return starts;
}

struct SeriesFit {
  double explained = 0;
  double total = 0;
  double amplitude = 0;  // weighted by the runs' points
  double points = 0;
};

SeriesFit FitSeries(const std::vector<Point>& points, const std::vector<std::size_t>& starts,
                    double hz) {
  SeriesFit series;
  for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
    const std::size_t first = starts[r];
    const std::size_t last = starts[r + 1];
    if (last - first < kFewestPoints) continue;
    if ((points[last - 1].t - points[first].t) * hz < kFewestPeriods) continue;
    const RunFit fit = FitSine(points, first, last, 2 * M_PI * hz);
    const double n = static_cast<double>(last - first);
    series.explained += fit.explained;
    series.total += fit.total;
    series.amplitude += n * fit.amplitude;
    series.points += n;
  }
  if (series.points > 0) series.amplitude /= series.points;
  return series;
}

}  // namespace

void ReadSpeed(SpeedReadingsState& state, const std::int64_t* spans, std::size_t count, bool inner,
               std::size_t block, std::int64_t bits, std::int32_t clockCounter) {
  if (state.stretches.size() >= kMostSpeedStretches) return;
  if (inner) {
    ++state.innerBlocks;
    for (std::size_t k = 0; k < count; ++k) {
      const double span = static_cast<double>(spans[k]);
      if (span > kBoundarySpan) {
        state.lowSum += span, ++state.lowCount;
      } else {
        state.highSum += span, ++state.highCount;
      }
    }
  }
  if ((block + 1) % kSpeedStretchBlocks != 0) return;
  if (state.innerBlocks >= kSpeedStretchBlocks / 2 && state.lowCount + state.highCount >= kFewestSpans) {
    const std::int64_t elapsed = static_cast<std::int64_t>((block + 1) * kBlockSamples);
    SpeedStretch stretch;
    stretch.block = block + 1 - kSpeedStretchBlocks;
    stretch.lowSpan = state.lowCount ? static_cast<float>(state.lowSum / state.lowCount) : 0.0f;
    stretch.highSpan = state.highCount ? static_cast<float>(state.highSum / state.highCount) : 0.0f;
    stretch.lowCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(state.lowCount, 65535));
    stretch.highCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(state.highCount, 65535));
    stretch.clockLag = elapsed - (kNominalPeriod * bits + clockCounter);
    state.stretches.push_back(stretch);
  }
  state.innerBlocks = 0;
  state.lowSum = state.highSum = 0;
  state.lowCount = state.highCount = 0;
}

std::optional<SpeedSwing> FitSpeedSwing(const SpeedReadingsState& state, double lowToneHz,
                                        double highToneHz) {
  if (lowToneHz <= 0 || highToneHz <= lowToneHz) return std::nullopt;
  // A tone pair on one side of the boundary shows only one kind of span.
  const double lowPeriod = kRate / lowToneHz;
  const double highPeriod = kRate / highToneHz;
  if (lowPeriod <= kBoundarySpan || highPeriod > kBoundarySpan) return std::nullopt;
  std::vector<Point> tones;
  std::vector<Point> lag;
  const double blockS = static_cast<double>(kBlockSamples) / kRate;
  const double stretchBlocks = static_cast<double>(kSpeedStretchBlocks);
  for (const SpeedStretch& s : state.stretches) {
    // The speed from each tone's period: shorter periods, a faster tape.
    double speed = 0;
    if (s.lowCount > 0) speed += s.lowCount * lowPeriod / s.lowSpan;
    if (s.highCount > 0) speed += s.highCount * highPeriod / s.highSpan;
    speed /= static_cast<double>(s.lowCount + s.highCount);
    const double startS = static_cast<double>(s.block) * blockS;
    tones.push_back({startS + 0.5 * stretchBlocks * blockS, speed});
    lag.push_back({startS + stretchBlocks * blockS, static_cast<double>(s.clockLag)});
  }
  const std::vector<std::size_t> starts = RunStarts(state.stretches);
  double longestS = 0;
  for (std::size_t r = 0; r + 1 < starts.size(); ++r) {
    longestS = std::max(longestS, tones[starts[r + 1] - 1].t - tones[starts[r]].t);
  }
  if (longestS <= 0 || longestS * kFastestHz < kFewestPeriods) return std::nullopt;
  // Steps fine enough that the sine keeps its phase over the longest run.
  const double step = std::clamp(0.25 / longestS, 0.02, 0.1);
  std::optional<SpeedSwing> best;
  double bestScore = 0;
  for (double hz = std::max(kSlowestHz, kFewestPeriods / longestS); hz <= kFastestHz;
       hz += step) {
    const SeriesFit tone = FitSeries(tones, starts, hz);
    const SeriesFit bit = FitSeries(lag, starts, hz);
    if (tone.total <= 0 || bit.total <= 0) continue;
    const double toneFit = tone.explained / tone.total;
    const double bitFit = bit.explained / bit.total;
    if (toneFit + bitFit <= bestScore) continue;
    bestScore = toneFit + bitFit;
    SpeedSwing swing;
    swing.hz = hz;
    swing.toneFit = toneFit;
    swing.bitFit = bitFit;
    swing.tonePercent = 100 * tone.amplitude;
    // The clock lags by the integral of the bit rate's swing: a swing of
    // depth p at w lags by p / w seconds at most.
    swing.bitPercent = 100 * bit.amplitude / kRate * 2 * M_PI * hz;
    best = swing;
  }
  if (best) {
    best->firstBlock = state.stretches.front().block;
    best->lastBlock = state.stretches.back().block + kSpeedStretchBlocks;
  }
  return best;
}
