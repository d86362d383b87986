#include "signalview/window/time_axis.h"

#include <algorithm>
#include <cmath>

#include "signalview/analysis/number_text.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/window/detail_lanes.h"

namespace {

constexpr int kPixelsPerTick = 110;
constexpr drawing::Colour kTickColour{0x40, 0x40, 0x40};
constexpr drawing::Colour kGridColour{0x00, 0x00, 0x00, 0x18};

const double kMinuteSteps[] = {60, 120, 300, 600, 900, 1800, 3600, 7200, 14400, 43200, 86400};

}  // namespace

TimeTicks TimeTicksBetween(double firstS, double endS, int most) {
  TimeTicks ticks;
  const double span = endS - firstS;
  if (!(span > 0) || most < 1) return ticks;
  double step = 0;
  for (double power = 1e-6; power < 60 && step == 0; power *= 10) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      if (factor * power < 60 && span / (factor * power) <= most) {
        step = factor * power;
        break;
      }
    }
  }
  for (const double minutes : kMinuteSteps) {
    if (step == 0 && span / minutes <= most) step = minutes;
  }
  if (step == 0) step = span;
  ticks.step = step;
  for (double k = std::ceil(firstS / step); k * step <= endS; ++k) ticks.seconds.push_back(k * step);
  return ticks;
}

std::string TickText(double seconds, double step, bool clock) {
  const int decimals =
      step >= 1 ? 0 : std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (step >= 60 || clock) return ClockText(seconds, decimals);
  return Format(("%." + std::to_string(decimals) + "f s").c_str(), seconds);
}

void DrawTimeAxis(drawing::Canvas& canvas, const drawing::PixelRect& axis,
                  const drawing::PixelRect& plot, const drawing::PixelRect& grid,
                  const ViewRange& view, std::int64_t total) {
  const bool clock = static_cast<double>(total) / kSampleRate >= kClockSeconds;
  const double firstS = static_cast<double>(view.start) / kSampleRate;
  const double endS = static_cast<double>(view.end()) / kSampleRate;
  const TimeTicks ticks = TimeTicksBetween(firstS, endS, std::max(1, plot.width / kPixelsPerTick));
  for (const double seconds : ticks.seconds) {
    const double x = XOf(plot, view, seconds * kSampleRate);
    if (x < plot.left || x > plot.right()) continue;
    if (!grid.empty()) {
      canvas.SetPen(kGridColour, 1);
      canvas.DrawLine({x, static_cast<double>(grid.top)}, {x, static_cast<double>(grid.bottom())});
    }
    canvas.SetPen(kTickColour, 1);
    canvas.DrawLine({x, axis.bottom() - 3.0}, {x, static_cast<double>(axis.bottom())});
    const std::string text = TickText(seconds, ticks.step, clock);
    // The text's width in whole pixels.
    const double width = std::floor(canvas.TextWidth(text) + 0.5);
    // Kept inside the axis at either end.
    const double left = std::clamp(x - width / 2, static_cast<double>(axis.left),
                                   static_cast<double>(axis.right()) - width);
    canvas.DrawTextIn({left, static_cast<double>(axis.top), width + 1, axis.height - 3.0}, text,
                      drawing::kAlignHCentre | drawing::kAlignVCentre);
  }
}
