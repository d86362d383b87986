#include "signalview/report/report_sections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "signalview/analysis/number_text.h"
#include "signalview/report/report_text.h"

namespace {

// Each figure line goes to the group that its label, the text before the
// first colon, names; a figure not listed here goes to Recording.
struct Grouped {
  const char* label;
  const char* heading;
};
const Grouped kGroups[] = {
    {"Signal-to-noise ratio", "Signal"},
    {"Samples at exactly 0", "Signal"},
    {"Samples at full scale", "Signal"},
    {"DC offset", "Signal"},
    {"Mains hum", "Signal"},
    {"Decision margin", "Signal"},
    {"Tones", "Tones"},
    {"Tones over time", "Tones"},
    {"Bit rate", "Timing"},
    {"Sync words with inverted bits", "Timing"},
    {"Duration", "Recording"},
    {"Recording as labelled", "Recording"},
    {"SoX's warnings", "Recording"},
    {"Bursts of tones", "Frames"},
    {"Frames", "Frames"},
};
const char* const kHeadings[] = {"Signal", "Tones", "Timing", "Recording", "Frames"};

// Times as the time axes give them: on a clock in a long recording.
std::string Where(const Hint& hint, double durationS) {
  if (hint.startS < 0) return "whole recording";
  const bool clock = durationS >= kClockSeconds;
  const auto time = [clock](double seconds) {
    return clock ? ClockText(seconds, 1) : Format("%.2f", seconds);
  };
  const std::string unit = clock ? "" : " s";
  if (hint.endS <= hint.startS) return "at " + time(hint.startS) + unit;
  return "at " + time(hint.startS) + "-" + time(hint.endS) + unit;
}

}  // namespace

std::string HintName(const Hint& hint) { return hint.label.empty() ? hint.code : hint.label; }

std::string ClockText(double seconds, int decimals) {
  long long scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const long long units = std::llround(seconds * static_cast<double>(scale));
  const long long whole = units / scale;
  char text[48];
  const long long minutes = whole / 60 % 60;
  const long long hours = whole / 3600;
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, whole % 60);
  }
  std::string clock = text;
  if (decimals > 0) {
    const std::string fraction = std::to_string(units % scale);
    clock += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return clock;
}

std::vector<VerdictLine> VerdictLines(const Diagnostics& diagnostics,
                                      const std::vector<Frame>& frames) {
  std::vector<VerdictLine> lines;
  for (const Hint& hint : diagnostics.hints) {
    lines.push_back(
        {HintName(hint), hint.text, Where(hint, diagnostics.durationS), hint.startS, hint.endS});
  }
  if (!lines.empty()) return lines;
  const std::size_t doubtful = static_cast<std::size_t>(
      std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return !f.confident; }));
  std::string calm = std::to_string(frames.size()) + (frames.size() == 1 ? " frame" : " frames");
  if (frames.empty()) {
    calm = "No frames, and no cause found";
  } else if (doubtful == 0) {
    calm += frames.size() == 1 ? ", confident" : ", all confident";
  } else {
    calm += ", " + std::to_string(frames.size() - doubtful) + " confident, " +
            std::to_string(doubtful) + " doubtful";
  }
  lines.push_back({std::string(), calm, std::string(), -1, -1});
  return lines;
}

std::vector<FigureSection> FigureSections(const Diagnostics& diagnostics, std::size_t frameCount) {
  std::vector<FigureSection> sections;
  for (const char* heading : kHeadings) sections.push_back({heading, {}});
  for (const std::string& line : FigureLines(diagnostics, frameCount)) {
    const std::string label = line.substr(0, line.find(':'));
    std::string heading = "Recording";
    for (const Grouped& group : kGroups) {
      if (label == group.label) heading = group.heading;
    }
    for (FigureSection& section : sections) {
      if (section.heading == heading) section.lines.push_back(line);
    }
  }
  return sections;
}

ViewRange HintStretch(const Hint& hint, std::int64_t total, std::int64_t widest) {
  const std::int64_t margin = 8 * kSamplesPerBit;
  const std::int64_t start = static_cast<std::int64_t>(std::max(0.0, hint.startS) * kSampleRate);
  const std::int64_t end =
      static_cast<std::int64_t>(std::max(hint.startS, hint.endS) * kSampleRate) + margin;
  const std::int64_t span = std::clamp<std::int64_t>(end - start + margin,
                                                     static_cast<std::int64_t>(kSampleRate / 10),
                                                     widest);
  return Pan(ViewRange{0, span}, start - margin, total);
}

int NextHint(const std::vector<Hint>& hints, const ViewRange& view) {
  const double middleS = static_cast<double>(view.start + view.span / 2) / kSampleRate;
  int next = -1;
  int first = -1;
  const auto earlier = [&](std::size_t k, int than) {
    return than < 0 || hints[k].startS < hints[static_cast<std::size_t>(than)].startS;
  };
  for (std::size_t k = 0; k < hints.size(); ++k) {
    if (hints[k].startS < 0) continue;
    if (earlier(k, first)) first = static_cast<int>(k);
    if (hints[k].startS > middleS && earlier(k, next)) next = static_cast<int>(k);
  }
  return next >= 0 ? next : first;
}
