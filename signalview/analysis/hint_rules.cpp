#include "signalview/analysis/hint_rules.h"

#include <algorithm>
#include <cmath>

#include "signalview/analysis/bursts.h"
#include "signalview/analysis/number_text.h"

namespace {

constexpr double kOffsetWorthNoting = 50.0;
constexpr double kUnlikeShiftsHz = 30.0;
// The front end decides a sine below 1410 Hz as 1 bits and from 1500 Hz up
// as 0 bits; in between it wavers.
constexpr double kLowestWavering = 1410.0;
constexpr double kHighestWavering = 1500.0;
constexpr double kRisesThroughZeroWorthNoting = 0.05;
constexpr double kClippedShare = 0.01;
constexpr double kDcWorthNoting = 0.02;
constexpr double kHumWorthNotingDb = -20;
constexpr double kSwingWorthNotingHz = 60;
// The bit clock slips bits within a frame once the sender is about 1.2 %
// off (long before frames stop coming: at 2.5 % every frame still ends in
// END, with wrong bytes); the measured rate reads up to 0.3 % nearer.
constexpr double kClockWorthNoting = 0.0075;
// Noise below the needed ratio adds changes of decision that pull the
// figure by up to 2.5 %.
constexpr double kClockWorthNotingInNoise = 0.025;
// Further off, the changes of decision that line up are no sender's bits.
constexpr double kClockPlausible = 0.1;

double Seconds(std::int64_t sample) { return static_cast<double>(sample) / kSampleRate; }

std::string Percent(double share) { return Format("%.1f %%", 100 * share); }

std::string Stretch(double startS, double endS) {
  return Format("from %.2f s to %.2f s", startS, endS);
}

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

std::string NoTonesText(const Diagnostics& d) {
  if (d.samples == 0) return "The recording holds no samples, so there is nothing to decode.";
  if (d.zeroShare >= 0.99) {
    return "The recording is silent: " + Percent(d.zeroShare) +
           " of its samples are exactly 0, so there are no tones to decode.";
  }
  return "No tones were found: the zero crossings come at no steady spacing, so the recording "
         "holds noise or silence but not the two tones.";
}

std::string RateText(const Diagnostics& d, const RecordingFacts& facts) {
  const std::string tones =
      d.tonesHz.size() == 2
          ? Format("The tones at %.0f and %.0f Hz are 1200 and 1800 Hz", d.tonesHz[0], d.tonesHz[1])
          : std::string("The tones' band lies where 1200 and 1800 Hz would lie");
  const double rate = *d.recordedRate;
  if (facts.raw) {
    return tones + Format(
                       " recorded at about %.0f samples a second, but a raw file must hold "
                       "48000; convert the recording with SoX (leave out --raw) or resample it "
                       "to 48000.",
                       rate);
  }
  return tones + Format(
                     " recorded at about %.0f samples a second, but the file's header states "
                     "%.0f, so every frequency is off by the same factor; correct the header "
                     "(sox -r %.0f FILE fixed.wav).",
                     rate, facts.label.rate, rate);
}

const char* LayoutName(RawLayout layout) {
  switch (layout) {
    case RawLayout::kSigned16Little:
      return "signed 16-bit little-endian";
    case RawLayout::kSigned32Big:
      return "signed 32-bit big-endian";
    case RawLayout::kSigned16Big:
      return "signed 16-bit big-endian";
    case RawLayout::kSigned32Little:
      break;
  }
  return "signed 32-bit little-endian";
}

const char* LayoutSoxOptions(RawLayout layout) {
  switch (layout) {
    case RawLayout::kSigned16Little:
      return "-b 16 -L";
    case RawLayout::kSigned32Big:
      return "-b 32 -B";
    case RawLayout::kSigned16Big:
      return "-b 16 -B";
    case RawLayout::kSigned32Little:
      break;
  }
  return "-b 32 -L";
}

// Where frames were lost, for frames_lost: the first place of each kind.
std::string LossText(const RecordingAnalysis& analysis, const Diagnostics& d,
                     const std::vector<SampleStretch>& frameless,
                     const std::vector<SampleStretch>& skipped, double* startS, double* endS) {
  if (analysis.frames.empty()) {
    return "The tones gave no frame at all, though no fault of the signal was found that explains "
           "it; look at the bits and bytes in the window.";
  }
  if (!frameless.empty()) {
    *startS = Seconds(frameless.front().start);
    *endS = Seconds(frameless.front().end);
    return "The tones carried data " + Stretch(*startS, *endS) +
           " but gave no complete frame there, though no fault of the signal was found that "
           "explains it; look at that stretch's bits and bytes in the window.";
  }
  if (!skipped.empty()) {
    *startS = Seconds(skipped.front().start);
    *endS = Seconds(skipped.front().end);
    return "The frames " + Stretch(*startS, *endS) +
           " came further apart than the others, so one was lost between them, though no fault "
           "of the signal was found that explains it; look at that stretch in the window.";
  }
  for (const Frame& frame : analysis.frames) {
    if (frame.ended) continue;
    *startS = Seconds(frame.startSample);
    *endS = d.durationS;
    return Format(
        "The frame that begins at %.2f s is cut off by the end of the recording after "
        "%.0f bytes; record until the transmission has ended.",
        *startS, static_cast<double>(frame.bytes.size()));
  }
  if (d.invertedSyncWords > 0) {
    return Format(
        "%.0f sync word(s) arrived with every bit inverted, though fewer than the "
        "frames found; look for a stretch where the tones are swapped.",
        static_cast<double>(d.invertedSyncWords));
  }
  return "Frames were lost, though no fault of the signal was found that explains it; look at "
         "the bits and bytes in the window.";
}

// Where the tones are, for the hints about all of them: from the first
// block with tones to the last (the whole recording without any).
struct Where {
  double startS = -1;
  double endS = -1;
  std::string text;  // " in the tones from ... to ...", or empty
};

Where Tones(const RecordingAnalysis& analysis) {
  Where where;
  const std::vector<std::uint8_t>& blocks = analysis.toneBlocks;
  const auto first = std::find_if(blocks.begin(), blocks.end(),
                                  [](std::uint8_t b) { return (b & kBlockTones) != 0; });
  if (first == blocks.end()) return where;
  const auto last = std::find_if(blocks.rbegin(), blocks.rend(),
                                 [](std::uint8_t b) { return (b & kBlockTones) != 0; });
  const auto block = [](std::ptrdiff_t b) {
    return Seconds(static_cast<std::int64_t>(b) * static_cast<std::int64_t>(kBlockSamples));
  };
  where.startS = block(first - blocks.begin());
  where.endS = std::min(Seconds(analysis.sampleCount), block(blocks.rend() - last));
  where.text = " in the tones " + Stretch(where.startS, where.endS);
  return where;
}

// `allCame`: every burst gave a complete frame and none was lost.
Hint LowSnrHint(const Diagnostics& d, const Where& tones, bool allCame) {
  return {
      "low_snr",
      Format("The signal-to-noise ratio is about %.1f dB", *d.snrDb) + tones.text +
          Format(", below the %.0f dB that the zero-crossing detector needs, so ", kNeededSnrDb) +
          (allCame ? "frames are at risk although all came through"
                   : "noise adds crossings that corrupt the bits") +
          "; improve the reception.",
      tones.startS, tones.endS};
}

Hint ClippingHint(const Diagnostics& d, const Where& tones) {
  return {"clipping",
          Percent(d.fullScaleShare) +
              " of the samples sit at full scale, so the recording is clipped; lower the "
              "recording level (the detector reads only the signs, so clipping alone loses no "
              "frame).",
          tones.startS, tones.endS};
}

Hint ClockHint(const Diagnostics& d, const Where& tones) {
  const double percent = 100 * (*d.bitRate / kBitRate - 1);
  return {"clock_error",
          Format("The bits come at %.0f bit/s, %.1f %% ", *d.bitRate, std::fabs(percent)) +
              (percent > 0 ? "faster" : "slower") + " than 1200" + tones.text +
              ", more than the bit clock follows safely, so it slips bits within a frame and "
              "frames come out with wrong bytes even where they end in END; have the sender's "
              "bit clock corrected.",
          tones.startS, tones.endS};
}

Hint DriftHint(const RecordingAnalysis& analysis, const Diagnostics& d) {
  double lowestT = 0;
  double highestT = 0;
  double lowest = 1e9;
  double highest = -1e9;
  for (const ToneReading& r : analysis.toneReadings) {
    if (r.lowHz <= 0 || r.highHz <= 0) continue;
    const double centre = (r.lowHz + r.highHz) / 2;
    if (centre < lowest) lowest = centre, lowestT = r.timeS;
    if (centre > highest) highest = centre, highestT = r.timeS;
  }
  const double startS = std::min(lowestT, highestT);
  const double endS = std::max(lowestT, highestT);
  return {"tone_drift",
          Format("The tones drift by %.0f Hz between %.1f s and %.1f s (their centre from %.0f Hz",
                 d.toneSwingHz, startS, endS, lowestT < highestT ? lowest : highest) +
              Format(" to %.0f Hz), so the detector decides against a moving boundary; keep the "
                     "receiver's tuning and the sender's tones steady.",
                     lowestT < highestT ? highest : lowest),
          startS, endS};
}

// The median of the blocks' swings from lowest to highest sample, a
// fraction of full scale.
double MedianSwing(const RecordingAnalysis& analysis) {
  std::vector<double> swings;
  swings.reserve(analysis.envelope.size());
  for (const BlockEnvelope& block : analysis.envelope) {
    swings.push_back((static_cast<double>(block.high) - block.low) / 2147483648.0);
  }
  if (swings.empty()) return 0;
  std::nth_element(swings.begin(), swings.begin() + static_cast<std::ptrdiff_t>(swings.size() / 2),
                   swings.end());
  return swings[swings.size() / 2];
}

}  // namespace

std::vector<Hint> MakeHints(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                            const Diagnostics& d) {
  std::vector<Hint> hints;
  const bool zerosMatter = d.risesThroughZeroShare >= kRisesThroughZeroWorthNoting;
  // An offset this large pushes one half of every period to full scale and
  // the crossings out of step: it hides the tones and explains the clipping.
  const bool dcHidesTones = std::fabs(d.dcOffset) >= kDcWorthNoting && d.tonesHz.empty() &&
                            MedianSwing(analysis) >= kDcWorthNoting;
  const bool dcMatters = std::fabs(d.dcOffset) >= kDcWorthNoting;
  const std::vector<SampleStretch> frameless = StretchesWithoutFrames(analysis, d.bursts);
  bool cut = false;
  for (const Frame& frame : analysis.frames) cut = cut || !frame.ended;
  const std::vector<SampleStretch> skipped = SkippedFrames(analysis);
  // Two signals in some stretches, one alone in others: a second
  // transmitter came and went (an echo stays all along).
  const std::vector<EnvelopeKind>& envelopes = analysis.inBand.envelopes;
  std::size_t firstTwo = envelopes.size();
  std::size_t lastTwo = 0;
  bool steady = false;
  for (std::size_t c = 0; c < envelopes.size(); ++c) {
    // The end's short stretch holds too few values to judge (the fade of
    // a resampler's filter reads as a swing).
    const std::int64_t stretchEnd = static_cast<std::int64_t>((c + 1) * kCheckpointSamples);
    if (2 * (stretchEnd - analysis.sampleCount) > static_cast<std::int64_t>(kCheckpointSamples)) {
      continue;
    }
    steady = steady || envelopes[c] == EnvelopeKind::kSteady;
    if (envelopes[c] != EnvelopeKind::kTwoSignals) continue;
    firstTwo = std::min(firstTwo, c);
    lastTwo = c;
  }
  const bool twoSignals = firstTwo < envelopes.size() && steady;
  // Lost frames need no knowledge of what was sent: data without a frame,
  // frames skipped, cut short or broken by a dropout, a sync word with
  // inverted bits, two signals at once, tones that gave nothing.
  const std::vector<Dropout> dropouts = Dropouts(analysis);
  const bool broken = std::any_of(dropouts.begin(), dropouts.end(),
                                  [](const Dropout& dropout) { return dropout.breaksFrame; });
  const bool lost = !frameless.empty() || !skipped.empty() || cut || d.invertedSyncWords > 0 ||
                    twoSignals || broken ||
                    (analysis.frames.empty() &&
                     (d.tonesHz.size() == 2 || (d.humDb && *d.humDb >= kHumWorthNotingDb) ||
                      dcHidesTones));

  // SoX's own effects warn of the samples they clip ("rate clipped 2
  // samples; decrease volume?"): no damage of the file.
  const auto damage = std::find_if(
      d.soxWarnings.begin(), d.soxWarnings.end(),
      [](const std::string& w) { return w.find("decrease volume?") == std::string::npos; });
  if (damage != d.soxWarnings.end()) {
    hints.push_back(
        {"damaged_file",
         "SoX warned \"" + *damage +
             Format("\", so the file is damaged or cut short and only the %.2f s that SoX could "
                    "read were analysed; get a whole copy of the recording.",
                    d.durationS),
         d.durationS, d.durationS});
  }
  // A WAV file of anything but the demodulator's own samples, given as raw.
  const std::optional<RecordingLabel>& header = facts.wavHeader;
  if (facts.raw && header &&
      (header->channels != 1 || header->rate != kSampleRate || header->bits != 32)) {
    hints.push_back({"wrong_format",
                     header->channels > 0
                         ? Format("The file is a WAV file (%.0f channel(s), %.0f samples a "
                                  "second, %.0f-bit samples), not the raw samples that --raw "
                                  "reads, so its header and samples come out garbled; leave out "
                                  "--raw.",
                                  static_cast<double>(header->channels), header->rate,
                                  static_cast<double>(header->bits))
                         : std::string("The file is a WAV file, not the raw samples that --raw "
                                       "reads, so its header and samples come out garbled; "
                                       "leave out --raw.")});
    return hints;
  }
  if (facts.raw && d.rawLayout != RawLayout::kSigned32Little) {
    hints.push_back({"wrong_format",
                     std::string("The raw file holds ") + LayoutName(d.rawLayout) +
                         " samples, not the signed 32-bit little-endian ones that --raw reads, "
                         "so the samples come out garbled; convert it first (sox -t raw -e "
                         "signed-integer " +
                         LayoutSoxOptions(d.rawLayout) +
                         " -r 48000 -c 1 FILE -t raw -b 32 -L out.raw) or leave out --raw for a "
                         "file with a header."});
    return hints;
  }
  if (facts.label.channels >= 2 && facts.firstChannelDb && d.tonesHz.empty()) {
    hints.push_back({"channels_cancel",
                     Format("The %.0f channels cancel when they are mixed to one (the first "
                            "channel alone is at %.0f dBFS, the mix is silent), so one channel "
                            "is inverted; take one channel (sox FILE out.wav remix 1).",
                            facts.label.channels, *facts.firstChannelDb)});
    return hints;
  }
  const bool rateExplains = d.recordedRate.has_value();
  const Where tones = Tones(analysis);
  // Frames come only from tones, found or not.
  if (d.tonesHz.empty() && !rateExplains && d.toneSwingHz < kSwingWorthNotingHz &&
      !dcHidesTones && analysis.frames.empty()) {
    hints.push_back({"no_tones", NoTonesText(d)});
  }
  if (d.invertedSyncWords > analysis.frames.size()) {
    hints.push_back(
        {"tones_swapped",
         Format("%.0f sync word(s) arrived with every bit inverted: the tones are swapped "
                "(1800 Hz carries the 1 bits and 1200 Hz the 0 bits), so the frames are not "
                "found as they stand.",
                static_cast<double>(d.invertedSyncWords))});
  }
  bool explained = !hints.empty();
  // Causes that also spoil the reading of the noise; a tone offset, a
  // clock error or a dropout leave it as it is.
  bool noiseExplained = explained;
  if (rateExplains && !zerosMatter && !dcHidesTones) {
    // Every other figure is off by the same factor: nothing more to tell.
    hints.push_back({"rate_mismatch", RateText(d, facts)});
    return hints;
  }
  // Drifting tones' mean over the recording says nothing of where they
  // were: no tone_offset for them.
  const bool drifting = d.toneSwingHz >= kSwingWorthNotingHz && !zerosMatter;
  if (drifting && lost && !twoSignals) {
    hints.push_back(DriftHint(analysis, d));
    explained = true;
    noiseExplained = true;
  } else if (d.tonesHz.size() == 2 && !zerosMatter && !drifting) {
    const double low = d.tonesHz[0];
    const double high = d.tonesHz[1];
    // A receiver's tuning moves both tones alike; tones that moved apart
    // are mean figures of tones that moved during the readings.
    const bool alike = std::fabs((low - kOneToneHz) - (high - kZeroToneHz)) <= kUnlikeShiftsHz;
    if ((alike && std::fabs(((low - kOneToneHz) + (high - kZeroToneHz)) / 2) >= kOffsetWorthNoting) ||
        low >= kLowestWavering || high <= kHighestWavering) {
      hints.push_back({"tone_offset", ToneOffsetText(low, high)});
      explained = explained || lost;
    }
  }
  const double clockError = d.bitRate ? std::fabs(*d.bitRate / kBitRate - 1) : 0;
  const bool noisy = d.snrDb && *d.snrDb < kNeededSnrDb;
  const bool clockOff = !d.tonesHz.empty() &&
                        clockError >= (noisy ? kClockWorthNotingInNoise : kClockWorthNoting) &&
                        clockError <= kClockPlausible;
  if (!lost) {
    // Decoded in full: only warnings of faults that put frames at risk.
    const bool allCame =
        !d.bursts.empty() && std::all_of(d.bursts.begin(), d.bursts.end(),
                                         [](const Burst& burst) { return burst.completeFrame; });
    if (clockOff) hints.push_back(ClockHint(d, tones));
    if (d.snrDb && *d.snrDb < kNeededSnrDb) hints.push_back(LowSnrHint(d, tones, allCame));
    if (d.fullScaleShare >= kClippedShare) hints.push_back(ClippingHint(d, tones));
    return hints;
  }
  if (dcMatters) {
    hints.push_back({"dc_offset",
                     Format("The samples are offset by %.3f of full scale (DC)", d.dcOffset) +
                         tones.text +
                         ", so the two halves of every tone's period differ and the crossings "
                         "come unevenly; remove the offset (sox FILE out.wav highpass 10).",
                     tones.startS, tones.endS});
    explained = true;
    noiseExplained = true;
  }
  if (d.humDb && *d.humDb >= kHumWorthNotingDb) {
    hints.push_back({"hum",
                     Format("Mains hum at %.0f Hz lies %.0f dB ", d.humHz, std::fabs(*d.humDb)) +
                         (*d.humDb >= 0 ? "above" : "below") +
                         " the tones and moves their zero crossings; filter it out (sox FILE "
                         "out.wav highpass 300) or mend the earth of the receiver.",
                     tones.startS, tones.endS});
    explained = true;
    noiseExplained = true;
  }
  if (twoSignals && !(d.humDb && *d.humDb >= kHumWorthNotingDb)) {
    const double startS = Seconds(static_cast<std::int64_t>(firstTwo * kCheckpointSamples));
    const double endS = std::min(
        d.durationS, Seconds(static_cast<std::int64_t>((lastTwo + 1) * kCheckpointSamples)));
    hints.push_back({"overlap",
                     "A second transmitter overlaps the first " + Stretch(startS, endS) +
                         " (their sum swings in strength), so neither is decoded there; record "
                         "when only one transmitter sends, or with a narrower receiver.",
                     startS, endS});
    explained = true;
    noiseExplained = true;
  }
  if (!dropouts.empty()) {
    const SampleStretch& first = dropouts.front().stretch;
    const double startS = Seconds(first.start);
    const double endS = Seconds(dropouts.back().stretch.end);
    hints.push_back({"dropout",
                     Format("The signal drops out %.0f time(s), the first for %.0f ms at ",
                            static_cast<double>(dropouts.size()),
                            1000 * Seconds(first.end - first.start)) +
                         Format("%.2f s, and the frames across a dropout are broken; look for a "
                                "loose connection or a recorder that drops samples.",
                                startS),
                     startS, endS});
    explained = true;
  }
  if (zerosMatter) {
    const char* advice = d.label.bits > 0 && d.label.bits <= 8
                             ? "record with more than 8 bits"
                             : "record at a higher level or with more bits";
    hints.push_back({"exact_zeros",
                     Percent(d.risesThroughZeroShare) + " of the rising zero crossings" +
                         tones.text +
                         " pass through an exact 0, which the detector does not mark, so it "
                         "mistakes the tones; " +
                         advice + ".",
                     tones.startS, tones.endS});
    explained = true;
    noiseExplained = true;
  }
  if (clockOff) {
    hints.push_back(ClockHint(d, tones));
    explained = true;
  }
  if (d.snrDb && *d.snrDb < kNeededSnrDb && !noiseExplained) {
    hints.push_back(LowSnrHint(d, tones, false));
    explained = true;
  }
  if (d.fullScaleShare >= kClippedShare && !dcMatters) hints.push_back(ClippingHint(d, tones));
  if (!explained) {
    double startS = -1;
    double endS = -1;
    const std::string text = LossText(analysis, d, frameless, skipped, &startS, &endS);
    hints.push_back({"frames_lost", text, startS, endS});
  }
  return hints;
}
