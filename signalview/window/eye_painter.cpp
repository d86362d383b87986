#include "signalview/window/eye_painter.h"

#include <QImage>
#include <algorithm>
#include <cmath>

#include "demodulator/stages/slicer.h"

namespace {

constexpr int kAxisWidth = 36;
constexpr int kCaptionHeight = 60;
const QColor kBackground(0xFF, 0xFF, 0xFF);
const QColor kPlotBackground(0x10, 0x14, 0x20);
const QColor kSlicingColour(0xFF, 0x40, 0x40);
const QColor kInstantColour(0xFF, 0xFF, 0xFF, 0x80);
const QColor kText(0x40, 0x40, 0x40);
const QString kOpeningMeaning = QStringLiteral(
    "opening: the gap between the 1 and the 0 bits' levels at the instant; 100 % is a clean signal");

double YOfLevel(const QRectF& plot, double level) {
  return plot.bottom() - (level - kEyeLowestLevel) * plot.height() /
                             static_cast<double>(kEyeHighestLevel - kEyeLowestLevel + 1);
}

}  // namespace

QString EyeCaption(const EyeDiagram& eye) {
  if (eye.bits == 0) return QStringLiteral("no bits");
  return QStringLiteral("%1 bits, opening %2 %").arg(eye.bits).arg(
      std::round(eye.Opening() * 100));
}

void PaintEyeDiagram(QPainter& painter, const QRect& area, const EyeDiagram& eye,
                     const QString& what) {
  painter.fillRect(area, kBackground);
  painter.setFont(QFont(painter.font().family(), 8));
  painter.setPen(kText);
  painter.drawText(area.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("eye diagram, %1\n%2\n%3")
                       .arg(what, EyeCaption(eye), kOpeningMeaning));
  QRect plot = area.adjusted(kAxisWidth, kCaptionHeight, -6, -18);
  if (plot.width() <= 0 || plot.height() <= 0) return;
  // No taller than wide: a tall eye says no more.
  if (plot.height() > plot.width()) {
    plot.setTop(plot.top() + (plot.height() - plot.width()) / 2);
    plot.setHeight(plot.width());
  }
  std::uint32_t most = 0;
  for (const std::uint32_t count : eye.counts) most = std::max(most, count);
  QImage image(kEyeColumns, kEyeRows, QImage::Format_RGB32);
  image.fill(kPlotBackground);
  const double scale = std::log1p(static_cast<double>(std::max<std::uint32_t>(most, 1)));
  for (int row = 0; row < kEyeRows; ++row) {
    auto* const line = reinterpret_cast<QRgb*>(image.scanLine(kEyeRows - 1 - row));
    for (int column = 0; column < kEyeColumns; ++column) {
      const std::uint32_t count = eye.At(column, row);
      if (count == 0) continue;
      const double share = std::log1p(static_cast<double>(count)) / scale;
      line[column] = qRgb(static_cast<int>(40 + 215 * share), static_cast<int>(200 * share + 55),
                          static_cast<int>(90 + 60 * share));
    }
  }
  painter.drawImage(plot, image);
  const QRectF plotF(plot);
  const double slicingY = YOfLevel(plotF, kSlicingLevel);
  painter.setPen(QPen(kSlicingColour, 1, Qt::DashLine));
  painter.drawLine(QPointF(plotF.left(), slicingY), QPointF(plotF.right(), slicingY));
  painter.setPen(QPen(kInstantColour, 1, Qt::DotLine));
  const double middle = plotF.left() + plotF.width() * (kEyeReach + 0.5) / kEyeColumns;
  painter.drawLine(QPointF(middle, plotF.top()), QPointF(middle, plotF.bottom()));
  painter.setPen(kText);
  for (const int level : {0, static_cast<int>(kSlicingLevel), 1022}) {
    painter.drawText(QRectF(area.left(), YOfLevel(plotF, level) - 7, kAxisWidth - 4, 14),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(level));
  }
  const QRectF axis(plotF.left(), plotF.bottom() + 2, plotF.width(), 14);
  painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("-1 bit"));
  painter.drawText(axis, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("instant"));
  painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("+1 bit"));
}
