#include "signalview/report/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "signalview/analysis/number_text.h"

namespace {

std::string Signed(double value) { return Format("%+.1f", value); }

}  // namespace

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + '"';
}

namespace {

std::string Optional(const std::optional<double>& value, const char* format) {
  return value ? Format(format, *value) : std::string("null");
}

std::string FrameTime(const Frame& frame) {
  return Format("%.6f", static_cast<double>(frame.startSample) / kSampleRate);
}

}  // namespace

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string FrameFields(const Frame& frame) {
  return "\"start_s\": " + FrameTime(frame) + ", \"length\": " + std::to_string(frame.bytes.size()) +
         ", \"bytes\": \"" + HexBytes(frame.bytes) + "\", \"end\": \"" +
         (frame.ended ? "END" : "CUT") + "\"";
}

std::vector<std::string> FigureLines(const Diagnostics& d, std::size_t frameCount) {
  std::vector<std::string> lines;
  lines.push_back("Duration: " + Format("%.3f s", d.durationS) + " (" + std::to_string(d.samples) +
                  " samples at 48000 a second)");
  if (d.tonesHz.empty() && frameCount > 0) {
    lines.push_back("Tones: not read apart from the noise (the frames were decoded)");
  } else if (d.tonesHz.empty()) {
    lines.push_back("Tones: none found");
  } else if (d.tonesHz.size() == 1) {
    lines.push_back("Tones: one only, " + Format("%.1f Hz", d.tonesHz[0]) + " (" +
                    Signed(d.tonesHz[0] - kBoundaryHz) + " Hz from the 1440 Hz boundary)");
  } else {
    const double low = d.tonesHz[0];
    const double high = d.tonesHz[1];
    lines.push_back("Tones: " + Format("%.1f", low) + " and " + Format("%.1f Hz", high) + " (" +
                    Signed(low - kOneToneHz) + " Hz from 1200, " + Signed(high - kZeroToneHz) +
                    " Hz from 1800; " + Signed(low - kBoundaryHz) + " and " +
                    Signed(high - kBoundaryHz) + " Hz from the 1440 Hz boundary)");
  }
  lines.push_back("Signal-to-noise ratio: " +
                  (d.snrDb ? Format("%.1f dB", *d.snrDb) : std::string("unknown (no signal)")));
  lines.push_back("Samples at exactly 0: " + Format("%.2f %%", 100 * d.zeroShare) +
                  " (rising crossings through 0, which the detector misses: " +
                  Format("%.1f %%", 100 * d.risesThroughZeroShare) + ")");
  lines.push_back("Samples at full scale: " + Format("%.2f %%", 100 * d.fullScaleShare));
  lines.push_back("Sync words with inverted bits: " + std::to_string(d.invertedSyncWords));
  lines.push_back("DC offset: " + Format("%+.4f of full scale", d.dcOffset));
  lines.push_back("Mains hum: " + (d.humDb ? Format("%.0f Hz, ", d.humHz) +
                                                 Format("%+.1f dB against the tones", *d.humDb)
                                           : std::string("none")));
  lines.push_back("Bit rate: " + (d.bitRate ? Format("%.1f bit/s", *d.bitRate)
                                            : std::string("unknown (too few changes of tone, or too much noise)")));
  std::string readings;
  for (const ToneReading& r : d.tonesOverTime) {
    readings += (readings.empty() ? "" : ", ") + Format("%.1f s ", r.timeS) +
                Format("%.0f/%.0f Hz", r.lowHz, r.highHz);
  }
  lines.push_back("Tones over time: " + (readings.empty() ? std::string("none") : readings));
  lines.push_back(
      "Decision margin: " +
      (d.marginMedian ? Format("median %.0f, 10th percentile %.0f", *d.marginMedian, *d.marginTenth)
                      : std::string("unknown (no tones)")));
  std::string bursts;
  // An hour may hold hundreds: the first ten say where they begin.
  constexpr std::size_t kListedBursts = 10;
  for (std::size_t k = 0; k < std::min(d.bursts.size(), kListedBursts); ++k) {
    const Burst& b = d.bursts[k];
    bursts += (bursts.empty() ? "" : ", ") +
              Format("%.2f-%.2f s", static_cast<double>(b.startSample) / kSampleRate,
                     static_cast<double>(b.endSample) / kSampleRate) +
              (b.completeFrame ? " (frame)" : " (no frame)");
  }
  if (d.bursts.size() > kListedBursts)
    bursts += " and " + std::to_string(d.bursts.size() - kListedBursts) + " more";
  lines.push_back("Bursts of tones: " + (bursts.empty() ? std::string("none") : bursts));
  lines.push_back("Recording as labelled: " +
                  (d.label.rate > 0 ? Format("%.0f samples a second, %.0f channel(s), ",
                                             d.label.rate, d.label.channels) +
                                          d.label.sampleFormat
                                    : std::string("raw samples, 48000 a second presumed")));
  std::string warnings;
  for (const std::string& w : d.soxWarnings) warnings += (warnings.empty() ? "" : "; ") + w;
  lines.push_back("SoX's warnings: " + (warnings.empty() ? std::string("none") : warnings));
  const FrameTally& tally = d.frameTally;
  lines.push_back("Frames: " + std::to_string(frameCount) + " (" +
                  std::to_string(tally.confident) + " confident, " +
                  std::to_string(tally.doubtful) + " doubtful, " + std::to_string(tally.cut) +
                  " cut off)");
  return lines;
}

std::string SummaryText(const Diagnostics& d, const std::vector<Frame>& frames) {
  std::string text;
  for (const std::string& line : FigureLines(d, frames.size())) text += line + "\n";
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const Frame& frame = frames[k];
    text += "  " + std::to_string(k + 1) + ". " + FrameTime(frame) + " s, " +
            std::to_string(frame.bytes.size()) + " bytes, " +
            (!frame.ended ? "CUT" : frame.confident ? "END" : "END (doubtful)") + ": " +
            HexBytes(frame.bytes) + "\n";
  }
  if (d.hints.empty()) {
    text += "Hints: none\n";
  } else {
    text += "Hints:\n";
    for (const Hint& hint : d.hints) text += "  " + hint.code + ": " + hint.text + "\n";
  }
  return text;
}

std::string JsonText(const Diagnostics& d, const std::vector<Frame>& frames) {
  std::string json = "{";
  json += "\"duration_s\": " + Format("%.6f", d.durationS);
  json += ", \"samples\": " + std::to_string(d.samples);
  json += ", \"tones_hz\": [";
  for (std::size_t k = 0; k < d.tonesHz.size(); ++k) {
    json += (k > 0 ? ", " : "") + Format("%.1f", d.tonesHz[k]);
  }
  json += "]";
  json += ", \"snr_db\": " + (d.snrDb ? Format("%.1f", *d.snrDb) : std::string("null"));
  json += ", \"zero_share\": " + Format("%.6f", d.zeroShare);
  json += ", \"full_scale_share\": " + Format("%.6f", d.fullScaleShare);
  json += ", \"rises_through_zero_share\": " + Format("%.6f", d.risesThroughZeroShare);
  json += ", \"inverted_sync_words\": " + std::to_string(d.invertedSyncWords);
  json += ", \"dc_offset\": " + Format("%.6f", d.dcOffset);
  json += ", \"hum_db\": " + Optional(d.humDb, "%.1f");
  json += ", \"hum_hz\": " + (d.humDb ? Format("%.0f", d.humHz) : std::string("null"));
  json += ", \"bit_rate\": " + Optional(d.bitRate, "%.2f");
  json += ", \"tones_over_time\": [";
  for (std::size_t k = 0; k < d.tonesOverTime.size(); ++k) {
    const ToneReading& r = d.tonesOverTime[k];
    json += (k > 0 ? ", " : "") + Format("{\"t_s\": %.2f, \"low_hz\": %.1f, \"high_hz\": %.1f}",
                                         r.timeS, r.lowHz, r.highHz);
  }
  json += "]";
  json += ", \"tone_swing_hz\": " + Format("%.1f", d.toneSwingHz);
  json += ", \"margin_median\": " + Optional(d.marginMedian, "%.0f");
  json += ", \"margin_10th\": " + Optional(d.marginTenth, "%.0f");
  json += ", \"recorded_rate\": " + Optional(d.recordedRate, "%.0f");
  json += ", \"bursts\": [";
  for (std::size_t k = 0; k < d.bursts.size(); ++k) {
    const Burst& b = d.bursts[k];
    json += std::string(k > 0 ? ", " : "") +
            Format("{\"start_s\": %.6f, \"end_s\": %.6f, ",
                   static_cast<double>(b.startSample) / kSampleRate,
                   static_cast<double>(b.endSample) / kSampleRate) +
            "\"complete_frame\": " + (b.completeFrame ? "true" : "false") + "}";
  }
  json += "]";
  json += ", \"label\": ";
  if (d.label.rate > 0) {
    json += Format("{\"rate\": %.0f, \"channels\": %.0f, \"bits\": %.0f, ", d.label.rate,
                   d.label.channels, d.label.bits) +
            "\"format\": " + JsonString(d.label.sampleFormat) + "}";
  } else {
    json += "null";
  }
  json += ", \"sox_warnings\": [";
  for (std::size_t k = 0; k < d.soxWarnings.size(); ++k) {
    json += (k > 0 ? ", " : "") + JsonString(d.soxWarnings[k]);
  }
  json += "]";
  json += ", \"frames\": [";
  for (std::size_t k = 0; k < frames.size(); ++k) {
    json += std::string(k > 0 ? ", " : "") + "{" + FrameFields(frames[k]) +
            ", \"confident\": " + (frames[k].confident ? "true" : "false") +
            ", \"least_margin\": " + std::to_string(frames[k].leastMargin) + "}";
  }
  json += "], \"confident_frames\": " + std::to_string(d.frameTally.confident);
  json += ", \"doubtful_frames\": " + std::to_string(d.frameTally.doubtful);
  json += ", \"hints\": [";
  for (std::size_t k = 0; k < d.hints.size(); ++k) {
    json += std::string(k > 0 ? ", " : "") + "{\"code\": " + JsonString(d.hints[k].code) +
            ", \"text\": " + JsonString(d.hints[k].text) +
            Format(", \"start_s\": %.3f, \"end_s\": %.3f", d.hints[k].startS, d.hints[k].endS) +
            ", \"label\": " + JsonString(d.hints[k].label) + "}";
  }
  json += "]}\n";
  return json;
}
