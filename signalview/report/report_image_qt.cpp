#include "signalview/report/report_image_qt.h"

#include <QPainter>

#include "signalview/drawing/canvas_qt.h"
#include "signalview/report/report_image.h"

QImage RenderReport(const ViewedRecording& recording, const QString& title) {
  QImage image(kReportWidth, kReportHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  drawing::QtCanvas canvas(painter);
  PaintReport(canvas, recording, title.toStdString());
  return image;
}
