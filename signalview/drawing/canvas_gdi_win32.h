#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "signalview/drawing/canvas.h"

namespace drawing {

// A device-independent bitmap of 32 bits a pixel, 0x00RRGGBB, rows from the
// top, for a memory context like `like` (the screen's when null); its
// pixels in `pixels` where given. Null when the system has no room.
HBITMAP CreateTopDownBitmap(HDC like, int width, int height, std::uint32_t** pixels = nullptr);

// The canvas over a GDI device context (a window's, a bitmap's), which
// stays the caller's: the context is as it was once the canvas has gone,
// and the pens and fonts that it made go with it (none before, since a
// state that Save kept may still hold them). GDI's pens and brushes are
// opaque: the canvas blends a colour with alpha itself, in rectangles and
// in lines across or up and down (the painters draw no other).
class GdiCanvas final : public Canvas {
 public:
  // Points are taken at `dotsPerInch`, the device's when 0: a window's
  // monitor may have another than the system's, and a picture of fixed
  // pixels has its own.
  explicit GdiCanvas(HDC dc, int dotsPerInch = 0);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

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
  RECT PlacedText(Rect box, const std::wstring& text, unsigned placement, UINT format);
  void BlendRect(const RECT& rect, Colour colour);
  void BlendLine(POINT from, POINT to);

  struct Pen {
    Colour colour;
    int width = 1;
    Stroke stroke = Stroke::kSolid;
  };

  HDC dc_;
  int dotsPerInch_;
  int savedState_;
  struct Saved {
    int state;
    HPEN pen;
    HFONT font;
    Pen penState;
  };
  std::vector<Saved> saves_;
  std::vector<HGDIOBJ> made_;
  HPEN pen_ = nullptr;
  HFONT font_ = nullptr;
  Pen penState_;
};

}  // namespace drawing
