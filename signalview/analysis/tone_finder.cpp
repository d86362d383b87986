#include "signalview/analysis/tone_finder.h"

#include <algorithm>
#include <cmath>

#include "signalview/analysis/recording_pass.h"

namespace {

// A group piled up against kShortestSpan is the tail of white noise.
constexpr std::uint64_t kFewestSpans = 20;
constexpr double kSpanSpread = 3.0;  // a tone's spans lie this close to their mean
constexpr double kConcentration = 0.5;
// A steady tone, noise or not, has nearly all of its spans near its
// commonest length; a drifting one spreads them over its swing.
constexpr double kSteadyConcentration = 0.9;
constexpr double kSameTone = 3.0;  // two means this close are one tone
// Quantisation alone puts nearly all of a tone's spans in two neighbouring
// lengths; noise spreads them further.
constexpr double kNoiseFree = 0.99;
// A narrower count of spans shows the tones where it holds this share of
// the wider count's spans at their lengths.
constexpr double kMostSpans = 0.5;

// A group of steady spans: how many, and the mean of its commonest length
// and the more common of that length's neighbours (a tone's period, free of
// the stray spans at the changes of tone).
struct SpanClass {
  double count = 0;
  double mean = 0;  // of all spans in the group
  double period = 0;
  double concentration = 0;  // share of the group near that length
  // Share of the spans near that length that lie in it and its neighbour;
  // stray spans far from the tone (noise between bursts) do not count.
  double pairShare = 0;
};

SpanClass Summarise(const SpanCounts& spans, std::size_t first, std::size_t end) {
  SpanClass span;
  std::size_t commonest = first;
  double sum = 0;
  for (std::size_t s = first; s < end; ++s) {
    span.count += static_cast<double>(spans[s]);
    sum += static_cast<double>(spans[s]) * static_cast<double>(s);
    if (spans[s] > spans[commonest]) commonest = s;
  }
  if (span.count == 0) return span;
  span.mean = sum / span.count;
  // A period of p samples gives spans of its two neighbouring whole lengths.
  const std::size_t next =
      commonest + 1 < end && (commonest == first || spans[commonest + 1] >= spans[commonest - 1])
          ? commonest + 1
          : commonest - 1;
  span.period = (static_cast<double>(spans[commonest]) * static_cast<double>(commonest) +
                 static_cast<double>(spans[next]) * static_cast<double>(next)) /
                static_cast<double>(spans[commonest] + spans[next]);
  double near = 0;
  for (std::size_t s = first; s < end; ++s) {
    if (std::fabs(static_cast<double>(s) - static_cast<double>(commonest)) <= kSpanSpread) {
      near += static_cast<double>(spans[s]);
    }
  }
  span.concentration = near / span.count;
  span.pairShare = static_cast<double>(spans[commonest] + spans[next]) / near;
  return span;
}

bool IsTone(const SpanClass& span, double all) {
  return span.count >= static_cast<double>(kFewestSpans) && span.count >= 0.03 * all &&
         span.concentration >= kConcentration &&
         span.period >= static_cast<double>(kShortestSpan) + kSpanSpread;
}

// The mean of the spans within 2.5 samples of `around`, the bins at the
// edges counted in part: a window centred on the period, so that the spread
// that noise adds on both sides leaves the mean where it was.
double CentredMean(const SpanCounts& spans, double around) {
  double count = 0;
  double sum = 0;
  for (std::size_t s = kShortestSpan; s < spans.size(); ++s) {
    const double distance = std::fabs(static_cast<double>(s) - around);
    const double weight = std::clamp(3.0 - distance, 0.0, 1.0);
    count += weight * static_cast<double>(spans[s]);
    sum += weight * static_cast<double>(spans[s]) * static_cast<double>(s);
  }
  return count > 0 ? sum / count : around;
}

// A tone's frequency: its group's period, which is exact without noise.
// With noise, spans that hold part of the other tone slip into the group
// (shorter ones for the lower tone, longer for the upper): the period is
// then taken from the spans deep inside a run of the tone, where there are
// enough of them. A drifting tone's frequency is its mean over time (its
// spans spread over the swing): the number of periods over their length.
struct ToneRead {
  double hz;
  bool spread;  // read as a drifting tone's mean
};

ToneRead Frequency(const SpanClass& group, const SpanCounts& close, std::size_t first,
                   std::size_t end) {
  if (group.concentration < kSteadyConcentration) return {kSampleRate / group.mean, true};
  const SpanClass closer = Summarise(close, first, end);
  const bool useClose =
      group.pairShare < kNoiseFree && closer.count >= static_cast<double>(kFewestSpans);
  double period = useClose ? closer.period : group.period;
  for (int step = 0; step < 3 && useClose; ++step) period = CentredMean(close, period);
  return {kSampleRate / period, false};
}

// The one or two tones whose periods the steady spans cluster around,
// split where the two groups lie furthest apart (Otsu's threshold).
std::vector<ToneRead> ReadTones(const SpanCounts& spans, const SpanCounts& close) {
  const std::size_t end = spans.size();
  const SpanClass all = Summarise(spans, kShortestSpan, end);
  if (all.count < static_cast<double>(kFewestSpans)) return {};
  std::size_t best = 0;
  double bestSpread = -1;
  double countBelow = 0;
  double sumBelow = 0;
  double sumAll = 0;
  for (std::size_t s = kShortestSpan; s < end; ++s) {
    sumAll += static_cast<double>(spans[s]) * static_cast<double>(s);
  }
  for (std::size_t split = kShortestSpan + 1; split < end; ++split) {
    countBelow += static_cast<double>(spans[split - 1]);
    sumBelow += static_cast<double>(spans[split - 1]) * static_cast<double>(split - 1);
    const double countAbove = all.count - countBelow;
    if (countBelow == 0 || countAbove == 0) continue;
    const double meanGap = sumBelow / countBelow - (sumAll - sumBelow) / countAbove;
    const double spread = countBelow * countAbove * meanGap * meanGap;
    if (spread > bestSpread) {
      bestSpread = spread;
      best = split;
    }
  }
  if (best == 0) {
    return IsTone(all, all.count) ? std::vector<ToneRead>{{kSampleRate / all.period, false}}
                                  : std::vector<ToneRead>{};
  }
  const SpanClass shorter = Summarise(spans, kShortestSpan, best);
  const SpanClass longer = Summarise(spans, best, end);
  if (IsTone(shorter, all.count) && IsTone(longer, all.count) &&
      longer.period - shorter.period >= kSameTone) {
    return {Frequency(longer, close, best, end), Frequency(shorter, close, kShortestSpan, best)};
  }
  if (IsTone(all, all.count)) return {Frequency(all, close, kShortestSpan, end)};
  if (IsTone(shorter, all.count) && shorter.count >= 0.5 * all.count) {
    return {Frequency(shorter, close, kShortestSpan, best)};
  }
  if (IsTone(longer, all.count) && longer.count >= 0.5 * all.count) {
    return {Frequency(longer, close, best, end)};
  }
  return {};
}

// The share of `narrow`'s spans near the tones `reading` found in it, of
// `wide`'s there.
double ShareNearTones(const SpanCounts& narrow, const SpanCounts& wide,
                      const std::vector<ToneRead>& reading) {
  double inNarrow = 0;
  double inWide = 0;
  for (const ToneRead& tone : reading) {
    const double period = kSampleRate / tone.hz;
    for (std::size_t s = kShortestSpan; s < narrow.size(); ++s) {
      if (std::fabs(static_cast<double>(s) - period) > kSpanSpread) continue;
      inNarrow += static_cast<double>(narrow[s]);
      inWide += static_cast<double>(wide[s]);
    }
  }
  return inWide > 0 ? inNarrow / inWide : 0;
}

// A narrower count's reading in place of a wider one's: where the wider one
// reads a tone as spread that the narrower reads steady (hiss's spans far
// from the tone spread it, a drift would spread both), and the narrower
// count holds most of the spans at the tones' lengths (in strong noise few
// blocks hold tones, and the bursts show too little of them).
bool Steadier(const std::vector<ToneRead>& narrow, const SpanCounts& narrowSpans,
              const std::vector<ToneRead>& wide, const SpanCounts& wideSpans) {
  if (narrow.size() != wide.size()) return false;
  bool steadier = false;
  for (std::size_t k = 0; k < wide.size(); ++k) {
    steadier = steadier || (wide[k].spread && !narrow[k].spread);
  }
  return steadier && ShareNearTones(narrowSpans, wideSpans, narrow) >= kMostSpans;
}

}  // namespace

std::vector<double> FindTones(const SpanCounts& spans, const SpanCounts& close) {
  std::vector<double> tones;
  for (const ToneRead& tone : ReadTones(spans, close)) tones.push_back(tone.hz);
  return tones;
}

std::vector<double> FindRecordingTones(const CrossingSpacingState& spacing) {
  const std::vector<ToneRead> all = ReadTones(spacing.steadySpans, spacing.closeSpans);
  const std::vector<ToneRead> inBursts =
      ReadTones(spacing.burstSteadySpans, spacing.burstCloseSpans);
  const std::vector<ToneRead> inner = ReadTones(spacing.innerSteadySpans, spacing.innerCloseSpans);
  // Between short bursts the spans of noise outnumber the tones'.
  const bool burstsSeeMore = inBursts.size() > all.size();
  std::vector<ToneRead> chosen = all;
  const SpanCounts* chosenSpans = &spacing.steadySpans;
  if (burstsSeeMore ||
      Steadier(inBursts, spacing.burstSteadySpans, all, spacing.steadySpans)) {
    chosen = inBursts;
    chosenSpans = &spacing.burstSteadySpans;
  }
  // Away from the bursts' edges, where the spans of hiss or dither remain;
  // in hours of hiss, blocks of it that pass for tones outnumber the bursts
  // and hide the tones from both wider counts. (A single tone seen there
  // alone is as likely a drifting pair's steadiest stretch.)
  const bool innerSeesThePair = chosen.empty() && inner.size() == 2;
  if (innerSeesThePair || Steadier(inner, spacing.innerSteadySpans, chosen, *chosenSpans)) {
    chosen = inner;
  }
  std::vector<double> tones;
  for (const ToneRead& tone : chosen) tones.push_back(tone.hz);
  return tones;
}
