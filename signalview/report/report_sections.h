#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/view_range.h"

// What the window and the --report picture say about a recording, in the
// order a reader wants it: first the verdict, what is wrong and where, then
// the figures in groups under headings.

// One line of the verdict: a hint with its short name and where it applies,
// or the calm line of a recording without hints.
struct VerdictLine {
  std::string name;   // the hint's short name in words; empty on the calm line
  std::string text;   // its sentence
  std::string where;  // "at 1.50-1.60 s", "whole recording"; empty on the calm line
  double startS = -1;  // -1: nowhere to go
  double endS = -1;
};

std::vector<VerdictLine> VerdictLines(const Diagnostics& diagnostics,
                                      const std::vector<Frame>& frames);

// A recording this long or longer gives its times on a clock.
constexpr double kClockSeconds = 60;

// Seconds on a clock: m:ss or h:mm:ss, with `decimals` of a second.
std::string ClockText(double seconds, int decimals);

// The hint's short name in words ("noise", "tones off by 250 Hz").
std::string HintName(const Hint& hint);

// A figure group: its heading and its lines.
struct FigureSection {
  std::string heading;
  std::vector<std::string> lines;
};

// Signal, Tones, Timing, Recording, Frames, each with the figure lines that
// belong there, in the figures' own order.
std::vector<FigureSection> FigureSections(const Diagnostics& diagnostics, std::size_t frameCount);

// The stretch the detail view moves to for a hint: its start with a little
// before it, at least 0.1 s wide and no wider than the stages can be traced.
ViewRange HintStretch(const Hint& hint, std::int64_t total, std::int64_t widest);

// The hint after the middle of the view, in time, or past the last the
// first again; -1 when no hint names a time.
int NextHint(const std::vector<Hint>& hints, const ViewRange& view);
