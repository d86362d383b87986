#include "signalview/window/overview_picture.h"

#include "signalview/window/signal_painter.h"

void OverviewPicture::Paint(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  if (background_.size() != area.size()) {
    background_ = QImage(area.size(), QImage::Format_RGB32);
    QPainter background(&background_);
    background.setFont(painter.font());
    PaintOverviewBackground(background, QRect(QPoint(0, 0), area.size()), viewed);
  }
  painter.drawImage(area.topLeft(), background_);
  PaintOverviewStretch(painter, area, viewed);
}
