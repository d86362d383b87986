#include "signalview/window/time_axis.h"

#include <cmath>

#include "signalview/analysis/recording_pass.h"
#include "signalview/window/detail_lanes.h"

namespace {

constexpr int kPixelsPerTick = 110;
const QColor kTickColour(0x40, 0x40, 0x40);
const QColor kGridColour(0x00, 0x00, 0x00, 0x18);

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

QString TickText(double seconds, double step, bool clock) {
  const int decimals =
      step >= 1 ? 0 : std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (step >= 60 || clock) return QString::fromStdString(ClockText(seconds, decimals));
  return QString::number(seconds, 'f', decimals) + QStringLiteral(" s");
}

void DrawTimeAxis(QPainter& painter, const QRect& axis, const QRect& plot, const QRect& grid,
                  const ViewRange& view, std::int64_t total) {
  const bool clock = static_cast<double>(total) / kSampleRate >= kClockSeconds;
  const double firstS = static_cast<double>(view.start) / kSampleRate;
  const double endS = static_cast<double>(view.end()) / kSampleRate;
  const TimeTicks ticks =
      TimeTicksBetween(firstS, endS, std::max(1, plot.width() / kPixelsPerTick));
  const QFontMetrics metrics(painter.font());
  for (const double seconds : ticks.seconds) {
    const double x = XOf(plot, view, seconds * kSampleRate);
    if (x < plot.left() || x > plot.right()) continue;
    if (grid.isValid()) {
      painter.setPen(kGridColour);
      painter.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
    }
    painter.setPen(kTickColour);
    painter.drawLine(QPointF(x, axis.bottom() - 3), QPointF(x, axis.bottom()));
    const QString text = TickText(seconds, ticks.step, clock);
    const double width = metrics.horizontalAdvance(text);
    // Kept inside the axis at either end.
    const double left = std::clamp(x - width / 2, static_cast<double>(axis.left()),
                                   static_cast<double>(axis.right()) - width);
    painter.drawText(QRectF(left, axis.top(), width + 1, axis.height() - 3),
                     Qt::AlignCenter, text);
  }
}
