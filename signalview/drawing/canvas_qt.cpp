#include "signalview/drawing/canvas_qt.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPolygonF>

namespace drawing {

namespace {

QColor QtColour(Colour colour) {
  return QColor(colour.red, colour.green, colour.blue, colour.alpha);
}

QRectF QtRectF(Rect rect) { return QRectF(rect.left, rect.top, rect.width, rect.height); }

class QtPicture final : public Picture {
 public:
  QtPicture(int width, int height) : image(width, height, QImage::Format_RGB32) {}
  int Width() const override { return image.width(); }
  int Height() const override { return image.height(); }
  QImage image;
};

Qt::PenStyle QtStroke(Stroke stroke) {
  switch (stroke) {
    case Stroke::kDashed:
      return Qt::DashLine;
    case Stroke::kDotted:
      return Qt::DotLine;
    case Stroke::kSolid:
      break;
  }
  return Qt::SolidLine;
}

int QtPlacement(unsigned placement) {
  int flags = 0;
  if (placement & kAlignLeft) flags |= Qt::AlignLeft;
  if (placement & kAlignRight) flags |= Qt::AlignRight;
  if (placement & kAlignHCentre) flags |= Qt::AlignHCenter;
  if (placement & kAlignTop) flags |= Qt::AlignTop;
  if (placement & kAlignBottom) flags |= Qt::AlignBottom;
  if (placement & kAlignVCentre) flags |= Qt::AlignVCenter;
  if (placement & kWordWrap) flags |= Qt::TextWordWrap;
  return flags;
}

}  // namespace

void QtCanvas::SetPen(Colour colour, double width, Stroke stroke) {
  painter_.setPen(QPen(QtColour(colour), width, QtStroke(stroke)));
}

void QtCanvas::DrawLine(Point from, Point to) {
  painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void QtCanvas::DrawPolyline(const Point* points, std::size_t count) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(count));
  for (std::size_t k = 0; k < count; ++k) polygon.append(QPointF(points[k].x, points[k].y));
  painter_.drawPolyline(polygon);
}

void QtCanvas::DrawRect(Rect rect) { painter_.drawRect(QtRectF(rect)); }

void QtCanvas::FillRect(Rect rect, Colour colour) {
  painter_.fillRect(QtRectF(rect), QtColour(colour));
}

void QtCanvas::DrawImage(Rect target, const std::uint32_t* pixels, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int row = 0; row < height; ++row) {
    auto* const line = reinterpret_cast<QRgb*>(image.scanLine(row));
    const std::uint32_t* const from = pixels + static_cast<std::size_t>(row) * width;
    for (int column = 0; column < width; ++column) line[column] = 0xFF000000u | from[column];
  }
  painter_.drawImage(QtRectF(target), image);
}

std::unique_ptr<Picture> QtCanvas::MakePicture(int width, int height,
                                                const std::function<void(Canvas&)>& draw) {
  auto picture = std::make_unique<QtPicture>(width, height);
  QPainter painter(&picture->image);
  painter.setFont(painter_.font());
  QtCanvas canvas(painter);
  draw(canvas);
  return picture;
}

void QtCanvas::DrawPicture(Point at, const Picture& picture) {
  const auto* const qt = dynamic_cast<const QtPicture*>(&picture);
  if (qt != nullptr) painter_.drawImage(QPointF(at.x, at.y), qt->image);
}

void QtCanvas::SetFontPixels(double pixelHeight, bool bold) {
  SetFont(painter_.font().family().toStdString(), pixelHeight, bold);
}

void QtCanvas::SetFont(const std::string& family, double pixelHeight, bool bold) {
  QFont font(QString::fromStdString(family));
  font.setPixelSize(qRound(pixelHeight));
  font.setBold(bold);
  painter_.setFont(font);
}

void QtCanvas::SetFontPoints(double points, bool bold) {
  QFont font(painter_.font().family());
  font.setPointSizeF(points);
  font.setBold(bold);
  painter_.setFont(font);
}

double QtCanvas::FontPoints() { return painter_.font().pointSizeF(); }

FontMetrics QtCanvas::Metrics() {
  const QFontMetricsF metrics(painter_.font());
  return {metrics.ascent(), metrics.descent(), metrics.lineSpacing()};
}

double QtCanvas::TextWidth(const std::string& text) {
  return QFontMetricsF(painter_.font()).horizontalAdvance(QString::fromStdString(text));
}

Rect QtCanvas::TextBounds(const std::string& text) {
  const QRectF bounds = QFontMetricsF(painter_.font()).boundingRect(QString::fromStdString(text));
  return {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
}

void QtCanvas::DrawText(Point at, const std::string& text) {
  painter_.drawText(QPointF(at.x, at.y), QString::fromStdString(text));
}

void QtCanvas::DrawTextIn(Rect box, const std::string& text, unsigned placement) {
  painter_.drawText(QtRectF(box), QtPlacement(placement), QString::fromStdString(text));
}

Rect QtCanvas::MeasureTextIn(Rect box, const std::string& text, unsigned placement) {
  return PixelRectOf(QFontMetrics(painter_.font())
                         .boundingRect(QtRectF(box).toAlignedRect(), QtPlacement(placement),
                                       QString::fromStdString(text)));
}

void QtCanvas::Save() { painter_.save(); }

void QtCanvas::Restore() { painter_.restore(); }

void QtCanvas::ClipTo(Rect rect) {
  painter_.setClipRect(QtRectF(rect), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

}  // namespace drawing
