#pragma once

#include <QPainter>
#include <QRect>

#include "signalview/drawing/canvas.h"

namespace drawing {

// The canvas over a QPainter, which stays the caller's: what the canvas
// sets (pen, font, clip) is the painter's own, and stays set.
class QtCanvas final : public Canvas {
 public:
  explicit QtCanvas(QPainter& painter) : painter_(painter) {}

  using Canvas::SetPen;
  void SetPen(Colour colour, double width, Stroke stroke) override;
  void DrawLine(Point from, Point to) override;
  void DrawPolyline(const Point* points, std::size_t count) override;
  void DrawRect(Rect rect) override;
  void FillRect(Rect rect, Colour colour) override;
  void DrawImage(Rect target, const std::uint32_t* pixels, int width, int height) override;
  std::unique_ptr<Picture> MakePicture(int width, int height,
                                       const std::function<void(Canvas&)>& draw) override;
  void DrawPicture(Point at, const Picture& picture) override;
  void SetFont(const std::string& family, double pixelHeight, bool bold) override;
  void SetFontPixels(double pixelHeight, bool bold) override;
  void SetFontPoints(double points, bool bold) override;
  double FontPoints() override;
  FontMetrics Metrics() override;
  double TextWidth(const std::string& text) override;
  Rect TextBounds(const std::string& text) override;
  void DrawText(Point at, const std::string& text) override;
  void DrawTextIn(Rect box, const std::string& text, unsigned placement) override;
  Rect MeasureTextIn(Rect box, const std::string& text, unsigned placement) override;
  void Save() override;
  void Restore() override;
  void ClipTo(Rect rect) override;

 private:
  QPainter& painter_;
};

inline PixelRect PixelRectOf(const QRect& rect) {
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

inline QRect QtRect(PixelRect rect) { return QRect(rect.left, rect.top, rect.width, rect.height); }

}  // namespace drawing
