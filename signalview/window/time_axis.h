#pragma once

#include <string>
#include <vector>

#include "signalview/analysis/view_range.h"
#include "signalview/drawing/canvas.h"
#include "signalview/report/report_sections.h"

// Ticks at round times: steps of 1, 2 or 5 times a power of ten seconds,
// or whole minutes, as many as fit `most`.
struct TimeTicks {
  double step = 1;
  std::vector<double> seconds;
};

TimeTicks TimeTicksBetween(double firstS, double endS, int most);

// A tick's time with as many decimals as its step needs; minutes as m:ss.
// With `clock`, on a clock at every step: m:ss.d, h:mm:ss.
std::string TickText(double seconds, double step, bool clock = false);

// Ticks with their times along `axis` for the samples that `plot` shows, and
// faint lines through `grid` at the same times, on the clock of a recording
// of `total` samples.
// An empty `grid` has no lines.
void DrawTimeAxis(drawing::Canvas& canvas, const drawing::PixelRect& axis,
                  const drawing::PixelRect& plot, const drawing::PixelRect& grid,
                  const ViewRange& view, std::int64_t total);
