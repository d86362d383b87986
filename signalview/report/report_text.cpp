#include "signalview/report/report_text.h"

#include <cmath>
#include <cstdio>

#include "signalview/analysis/number_text.h"

namespace {

std::string Signed(double value) { return Format("%+.1f", value); }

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

std::vector<std::string> FigureLines(const Diagnostics& d, std::size_t frameCount) {
  std::vector<std::string> lines;
  lines.push_back("Duration: " + Format("%.3f s", d.durationS) + " (" + std::to_string(d.samples) +
                  " samples at 48000 a second)");
  if (d.tonesHz.empty()) {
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
  lines.push_back("Frames: " + std::to_string(frameCount));
  return lines;
}

std::string SummaryText(const Diagnostics& d, const std::vector<Frame>& frames) {
  std::string text;
  for (const std::string& line : FigureLines(d, frames.size())) text += line + "\n";
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const Frame& frame = frames[k];
    text += "  " + std::to_string(k + 1) + ". " + FrameTime(frame) + " s, " +
            std::to_string(frame.bytes.size()) + " bytes, " + (frame.ended ? "END" : "CUT") + ": " +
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
  json += ", \"frames\": [";
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const Frame& frame = frames[k];
    json += std::string(k > 0 ? ", " : "") + "{\"start_s\": " + FrameTime(frame) +
            ", \"length\": " + std::to_string(frame.bytes.size()) + ", \"bytes\": \"" +
            HexBytes(frame.bytes) + "\", \"end\": \"" + (frame.ended ? "END" : "CUT") + "\"}";
  }
  json += "], \"hints\": [";
  for (std::size_t k = 0; k < d.hints.size(); ++k) {
    json += std::string(k > 0 ? ", " : "") + "{\"code\": " + JsonString(d.hints[k].code) +
            ", \"text\": " + JsonString(d.hints[k].text) + "}";
  }
  json += "]}\n";
  return json;
}
