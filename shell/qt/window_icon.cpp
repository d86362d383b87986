#include "shell/qt/window_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Drawn on a 48-unit grid and scaled to the pixmap.
QPixmap WindowIconPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 48.0, size / 48.0);

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1F, 0x3A, 0x68));
  painter.drawRoundedRect(QRectF(1, 1, 46, 46), 8, 8);

  // The mast: a narrow triangle standing on the bottom edge.
  QPainterPath mast;
  mast.moveTo(24, 20);
  mast.lineTo(17, 43);
  mast.lineTo(31, 43);
  mast.closeSubpath();
  painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
  painter.drawPath(mast);

  painter.setBrush(QColor(0xFF, 0xC8, 0x30));
  painter.drawEllipse(QPointF(24, 17), 4, 4);

  // Two waves on either side of the lamp.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(
      QPen(QColor(0xFF, 0xC8, 0x30), size >= 32 ? 3.0 : 4.0, Qt::SolidLine, Qt::RoundCap));
  for (const double radius : {10.0, 17.0}) {
    const QRectF circle(24 - radius, 17 - radius, 2 * radius, 2 * radius);
    painter.drawArc(circle, -40 * 16, 80 * 16);
    painter.drawArc(circle, 140 * 16, 80 * 16);
  }
  return pixmap;
}

QIcon WindowIcon() {
  QIcon icon;
  for (const int size : {48, 32, 16}) icon.addPixmap(WindowIconPixmap(size));
  return icon;
}
