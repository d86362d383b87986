#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What SignalView's painters draw with: lines, polylines, rectangles,
// images, text with its metrics and clipping, in device pixels from the
// top left. One form for each toolkit: canvas_qt over a QPainter,
// canvas_gdi_win32 for Windows' GDI.
namespace drawing {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0xFF;  // how much it covers what is under it
};

enum class Stroke { kSolid, kDashed, kDotted };

// Where text goes in a box, or-ed together: one across, one up and down,
// and whether it wraps at word ends (it always breaks at a newline).
enum TextPlacement : unsigned {
  kAlignLeft = 1u << 0,
  kAlignRight = 1u << 1,
  kAlignHCentre = 1u << 2,
  kAlignTop = 1u << 3,
  kAlignBottom = 1u << 4,
  kAlignVCentre = 1u << 5,
  kWordWrap = 1u << 6,
};

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// A rectangle of whole pixels, as a layout cuts a window into regions:
// right() and bottom() are its last column and row.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width - 1; }
  int bottom() const { return top + height - 1; }
  int centreY() const { return (top + bottom()) / 2; }
  bool empty() const { return width <= 0 || height <= 0; }
  // Each edge moved by its own amount, right and down positive.
  PixelRect adjusted(int toLeft, int toTop, int toRight, int toBottom) const {
    return {left + toLeft, top + toTop, width - toLeft + toRight, height - toTop + toBottom};
  }
  operator Rect() const {
    return {static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
            static_cast<double>(height)};
  }
};

struct FontMetrics {
  double ascent = 0;   // above the baseline
  double descent = 0;  // below it
  double height = 0;   // from one line's top to the next one's
};

// A drawing kept to be shown many times, in whole pixels; only the canvas
// form that made it shows it.
class Picture {
 public:
  virtual ~Picture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Lines, rectangles' outlines and text take the pen's colour; lines and
  // outlines its width in pixels.
  virtual void SetPen(Colour colour, double width, Stroke stroke) = 0;
  void SetPen(Colour colour, double width) { SetPen(colour, width, Stroke::kSolid); }
  virtual void DrawLine(Point from, Point to) = 0;
  virtual void DrawPolyline(const Point* points, std::size_t count) = 0;
  virtual void DrawRect(Rect rect) = 0;
  virtual void FillRect(Rect rect, Colour colour) = 0;

  // An image of `width` x `height` pixels, rows from the top, each pixel
  // 0x00RRGGBB, scaled into `target`.
  virtual void DrawImage(Rect target, const std::uint32_t* pixels, int width, int height) = 0;

  // `draw` on a picture of `width` x `height` pixels that starts with this
  // canvas's font; DrawPicture shows it with its top left at `at`.
  virtual std::unique_ptr<Picture> MakePicture(int width, int height,
                                               const std::function<void(Canvas&)>& draw) = 0;
  virtual void DrawPicture(Point at, const Picture& picture) = 0;

  // A font by its family and its height in pixels; text is UTF-8.
  virtual void SetFont(const std::string& family, double pixelHeight, bool bold) = 0;
  // The font's family at `pixelHeight`.
  virtual void SetFontPixels(double pixelHeight, bool bold) = 0;
  // The font's family at `points` on the device's resolution.
  virtual void SetFontPoints(double points, bool bold) = 0;
  virtual double FontPoints() = 0;
  virtual FontMetrics Metrics() = 0;
  virtual double TextWidth(const std::string& text) = 0;
  // What the text's letters cover, from the left end of its baseline: from
  // the first's ink to the last's across, the font's ascent and descent up
  // and down.
  virtual Rect TextBounds(const std::string& text) = 0;
  // `at` is the left end of the text's baseline.
  virtual void DrawText(Point at, const std::string& text) = 0;
  // Text placed in `box` by `placement` (TextPlacement flags).
  virtual void DrawTextIn(Rect box, const std::string& text, unsigned placement) = 0;
  // Where DrawTextIn would put the text: whole pixels around it.
  virtual Rect MeasureTextIn(Rect box, const std::string& text, unsigned placement) = 0;

  // Save keeps the pen, the font and the clip; Restore gives back those of
  // the Save that matches it. ClipTo keeps drawing inside `rect`, and
  // inside any clip already set.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void ClipTo(Rect rect) = 0;
};

}  // namespace drawing
