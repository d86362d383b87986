#include "signalview/analysis/diagnostics.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "signalview/analysis/number_text.h"

namespace {

// Steady spans shorter than this (above 4 kHz) are noise, not a tone; so
// is a group piled up against this limit, which is the tail of white noise.
constexpr std::size_t kShortestSpan = 12;
constexpr std::uint64_t kFewestSpans = 20;
constexpr double kSpanSpread = 3.0;  // a tone's spans lie this close to their mean
constexpr double kConcentration = 0.5;
constexpr double kSameTone = 3.0;  // two means this close are one tone
constexpr double kOffsetWorthNoting = 50.0;
// The front end decides a sine below 1410 Hz as 1 bits and from 1500 Hz up
// as 0 bits; in between it wavers.
constexpr double kLowestWavering = 1410.0;
constexpr double kHighestWavering = 1500.0;
constexpr double kRisesThroughZeroWorthNoting = 0.05;
constexpr double kClippedShare = 0.01;

// Steady spans counted by length.
using SpanCounts = std::array<std::uint64_t, kLongestSpan + 1>;

// A group of steady spans: how many, and the mean of its commonest length
// and the more common of that length's neighbours (a tone's period, free of
// the stray spans at the changes of tone).
struct SpanClass {
  double count = 0;
  double period = 0;
  double concentration = 0;  // share of the group near that length
};

SpanClass Summarise(const SpanCounts& spans, std::size_t first, std::size_t end) {
  SpanClass span;
  std::size_t commonest = first;
  for (std::size_t s = first; s < end; ++s) {
    span.count += static_cast<double>(spans[s]);
    if (spans[s] > spans[commonest]) commonest = s;
  }
  if (span.count == 0) return span;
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
  return span;
}

bool IsTone(const SpanClass& span, double all) {
  return span.count >= static_cast<double>(kFewestSpans) && span.count >= 0.03 * all &&
         span.concentration >= kConcentration &&
         span.period >= static_cast<double>(kShortestSpan) + kSpanSpread;
}

// A tone's frequency from the closest spans of its group where there are
// enough of them.
double Frequency(const SpanClass& group, const SpanCounts& close, std::size_t first,
                 std::size_t end) {
  const SpanClass closer = Summarise(close, first, end);
  return kSampleRate /
         (closer.count >= static_cast<double>(kFewestSpans) ? closer.period : group.period);
}

// The one or two tones whose periods the steady spans cluster around,
// split where the two groups lie furthest apart (Otsu's threshold).
std::vector<double> FindTones(const SpanCounts& spans, const SpanCounts& close) {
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
  if (best == 0)
    return IsTone(all, all.count) ? std::vector<double>{kSampleRate / all.period}
                                  : std::vector<double>{};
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

std::string Percent(double share) { return Format("%.1f %%", 100 * share); }

std::string NoTonesText(const Diagnostics& d) {
  if (d.samples == 0) return "The recording holds no samples, so there is nothing to decode.";
  if (d.zeroShare >= 0.99) {
    return "The recording is silent: " + Percent(d.zeroShare) +
           " of its samples are exactly 0, so there are no tones to decode.";
  }
  return "No tones were found: the zero crossings come at no steady spacing, so the recording "
         "holds noise or silence but not the two tones.";
}

// The rate at which 1200 and 1800 Hz would sound like the tones found when
// the samples are played at 48 kHz; 0 when a shifted tuning explains the
// tones better than a scaled rate.
double MismatchedRate(double low, double high) {
  const double scale = (low / kOneToneHz + high / kZeroToneHz) / 2;
  const double scaledMiss =
      std::fabs(low - kOneToneHz * scale) + std::fabs(high - kZeroToneHz * scale);
  const double shiftedMiss = std::fabs((low - kOneToneHz) - (high - kZeroToneHz));
  if (std::fabs(scale - 1) < 0.03 || scaledMiss > 20 || shiftedMiss < 30) return 0;
  const double rate = kSampleRate / scale;
  static const double kCommonRates[] = {8000,  11025, 16000, 22050, 24000,
                                        32000, 44100, 88200, 96000, 192000};
  for (const double common : kCommonRates) {
    if (std::fabs(rate - common) <= 0.02 * common) return common;
  }
  return rate;
}

// Whether the detector can still tell tones at `low` and `high` apart.
const char* ToneVerdict(double low, double high) {
  if (low >= kLowestWavering) {
    return "the lower tone is on or too near the 1440 Hz boundary, so the detector cannot tell it "
           "from the upper one";
  }
  if (high <= kHighestWavering) {
    return "the upper tone is on or too near the 1440 Hz boundary, so the detector cannot tell it "
           "from the lower one";
  }
  return "the detector still tells them apart, with less margin";
}

std::string ToneOffsetText(double low, double high) {
  const double shift = ((low - kOneToneHz) + (high - kZeroToneHz)) / 2;
  const char* direction = shift > 0 ? "above" : "below";
  const char* retune = shift > 0 ? "lower" : "higher";
  const double size = std::fabs(shift);
  return Format("The tones lie at %.0f and %.0f Hz, %.0f Hz ", low, high, size) + direction +
         " 1200 and 1800 Hz: " + ToneVerdict(low, high) + "; tune the receiver " +
         Format("%.0f Hz ", size) + retune + ".";
}

}  // namespace

Diagnostics Diagnose(const RecordingAnalysis& analysis, bool rawInput) {
  Diagnostics d;
  d.samples = analysis.sampleCount;
  d.durationS = static_cast<double>(d.samples) / kSampleRate;
  d.tonesHz = FindTones(analysis.spacing.steadySpans, analysis.spacing.closeSpans);
  const NoiseMeterState& noise = analysis.noise;
  if (!d.tonesHz.empty() && noise.signalBlocks > 0 && noise.noiseEnergy > 0) {
    d.snrDb = 10 * std::log10(noise.signalEnergy / noise.noiseEnergy);
  }
  const SampleSharesState& shares = analysis.shares;
  if (shares.samples > 0) {
    d.zeroShare = static_cast<double>(shares.zeros) / static_cast<double>(shares.samples);
    d.fullScaleShare = static_cast<double>(shares.fullScale) / static_cast<double>(shares.samples);
  }
  if (shares.rises > 0) {
    d.risesThroughZeroShare =
        static_cast<double>(shares.risesThroughZero) / static_cast<double>(shares.rises);
  }
  d.invertedSyncWords = analysis.invertedSync.found;

  std::vector<Hint>& hints = d.hints;
  if (d.tonesHz.empty()) hints.push_back({"no_tones", NoTonesText(d)});
  const bool zerosMatter = d.risesThroughZeroShare >= kRisesThroughZeroWorthNoting;
  if (d.invertedSyncWords > analysis.frames.size()) {
    hints.push_back(
        {"tones_swapped",
         Format("%.0f sync word(s) arrived with every bit inverted: the tones are swapped "
                "(1800 Hz carries the 1 bits and 1200 Hz the 0 bits), so the frames are not "
                "found as they stand.",
                static_cast<double>(d.invertedSyncWords))});
  }
  if (d.tonesHz.size() == 2 && !zerosMatter) {
    const double low = d.tonesHz[0];
    const double high = d.tonesHz[1];
    const double rate = rawInput ? MismatchedRate(low, high) : 0;
    if (rate != 0) {
      hints.push_back(
          {"rate_mismatch",
           Format("The tones at %.0f and %.0f Hz are 1200 and 1800 Hz recorded at about %.0f "
                  "samples a second, but a raw file must hold 48000; convert the recording with "
                  "SoX (leave out --raw) or resample it to 48000.",
                  low, high, rate)});
    } else if (std::fabs(((low - kOneToneHz) + (high - kZeroToneHz)) / 2) >= kOffsetWorthNoting ||
               low >= kLowestWavering || high <= kHighestWavering) {
      hints.push_back({"tone_offset", ToneOffsetText(low, high)});
    }
  }
  if (zerosMatter) {
    hints.push_back(
        {"exact_zeros",
         Percent(d.zeroShare) + " of the samples are exactly 0 and " +
             Percent(d.risesThroughZeroShare) +
             " of the rising zero crossings pass through an exact 0, which the detector does not "
             "mark, so it mistakes the tones; record at a higher level or with more than 8 bits."});
  }
  if (d.snrDb && *d.snrDb < kNeededSnrDb) {
    hints.push_back(
        {"low_snr", Format("The signal-to-noise ratio is about %.1f dB, below the %.0f dB that the "
                           "zero-crossing detector needs, so noise adds crossings that corrupt the "
                           "bits.",
                           *d.snrDb, kNeededSnrDb)});
  }
  if (d.fullScaleShare >= kClippedShare) {
    hints.push_back({"clipping", Percent(d.fullScaleShare) +
                                     " of the samples sit at full scale, so the recording is "
                                     "clipped; lower the recording level (the detector reads only "
                                     "the signs, so clipping alone loses no frame)."});
  }
  return d;
}
