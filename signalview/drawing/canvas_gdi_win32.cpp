#include "signalview/drawing/canvas_gdi_win32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/utf16_win32.h"

namespace drawing {

namespace {

COLORREF Gdi(Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

int Pixel(double value) { return static_cast<int>(std::lround(value)); }

RECT GdiRect(Rect rect) {
  return {Pixel(rect.left), Pixel(rect.top), Pixel(rect.left + rect.width),
          Pixel(rect.top + rect.height)};
}

// A device-independent bitmap, rows from the top, 32 bits a pixel.
class GdiPicture final : public Picture {
 public:
  GdiPicture(HDC like, int width, int height)
      : width_(width), height_(height), bitmap_(CreateTopDownBitmap(like, width, height)) {}
  ~GdiPicture() override {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }
  GdiPicture(const GdiPicture&) = delete;
  GdiPicture& operator=(const GdiPicture&) = delete;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  HBITMAP bitmap() const { return bitmap_; }

 private:
  int width_;
  int height_;
  HBITMAP bitmap_;
};

}  // namespace

HBITMAP CreateTopDownBitmap(HDC like, int width, int height, std::uint32_t** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pixels != nullptr) *pixels = static_cast<std::uint32_t*>(bits);
  return bitmap;
}

GdiCanvas::GdiCanvas(HDC dc, int dotsPerInch)
    : dc_(dc),
      dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : GetDeviceCaps(dc, LOGPIXELSY)),
      savedState_(SaveDC(dc)) {
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
  SetPen({}, 1, Stroke::kSolid);
}

GdiCanvas::~GdiCanvas() {
  RestoreDC(dc_, savedState_);
  for (const HGDIOBJ object : made_) DeleteObject(object);
}

void GdiCanvas::SetPen(Colour colour, double width, Stroke stroke) {
  // GDI dashes only pens one pixel wide.
  const int style = stroke == Stroke::kDashed ? PS_DASH : stroke == Stroke::kDotted ? PS_DOT : PS_SOLID;
  const int pixels = Pixel(width < 1 ? 1 : width);
  const HPEN pen = CreatePen(style, pixels, Gdi(colour));
  SelectObject(dc_, pen);
  made_.push_back(pen);
  pen_ = pen;
  penState_ = {colour, pixels, stroke};
  SetTextColor(dc_, Gdi(colour));
}

void GdiCanvas::DrawLine(Point from, Point to) {
  const Point points[] = {from, to};
  DrawPolyline(points, 2);
}

void GdiCanvas::DrawPolyline(const Point* points, std::size_t count) {
  std::vector<POINT> gdi(count);
  for (std::size_t k = 0; k < count; ++k) gdi[k] = {Pixel(points[k].x), Pixel(points[k].y)};
  if (penState_.colour.alpha < 0xFF) {
    for (std::size_t k = 1; k < count; ++k) BlendLine(gdi[k - 1], gdi[k]);
    return;
  }
  if (count >= 2) Polyline(dc_, gdi.data(), static_cast<int>(count));
  // GDI leaves out a line's last pixel; the painters' lines end on it.
  if (count >= 1) SetPixelV(dc_, gdi.back().x, gdi.back().y, Gdi(penState_.colour));
}

void GdiCanvas::DrawRect(Rect rect) {
  const RECT r = GdiRect(rect);
  const POINT corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                           {r.left, r.bottom}, {r.left, r.top}};
  if (penState_.colour.alpha < 0xFF) {
    for (int k = 1; k < 5; ++k) BlendLine(corners[k - 1], corners[k]);
    return;
  }
  Polyline(dc_, corners, 5);
}

void GdiCanvas::FillRect(Rect rect, Colour colour) {
  const RECT r = GdiRect(rect);
  if (colour.alpha < 0xFF) {
    BlendRect(r, colour);
    return;
  }
  const HBRUSH brush = CreateSolidBrush(Gdi(colour));
  ::FillRect(dc_, &r, brush);
  DeleteObject(brush);
}

// One pixel of the colour stretched over the rectangle at the colour's
// alpha.
void GdiCanvas::BlendRect(const RECT& rect, Colour colour) {
  if (rect.right <= rect.left || rect.bottom <= rect.top || colour.alpha == 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP pixel = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (pixel == nullptr) return;
  *static_cast<std::uint32_t*>(bits) =
      static_cast<std::uint32_t>(colour.red) << 16 | static_cast<std::uint32_t>(colour.green) << 8 |
      colour.blue;
  const HDC source = CreateCompatibleDC(dc_);
  const HGDIOBJ previous = SelectObject(source, pixel);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, colour.alpha, 0};
  GdiAlphaBlend(dc_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0,
                0, 1, 1, blend);
  SelectObject(source, previous);
  DeleteDC(source);
  DeleteObject(pixel);
}

// A line across or up and down in the pen's colour, width and dashes (GDI's
// own: dashes of 18 pixels and dots of 3, as many apart as a dot), both
// ends drawn. A slanted one is drawn opaque.
void GdiCanvas::BlendLine(POINT from, POINT to) {
  if (from.x != to.x && from.y != to.y) {
    const POINT ends[] = {from, to};
    Polyline(dc_, ends, 2);
    return;
  }
  const bool across = from.y == to.y;
  const LONG first = across ? std::min(from.x, to.x) : std::min(from.y, to.y);
  const LONG last = across ? std::max(from.x, to.x) : std::max(from.y, to.y);
  const LONG side = (penState_.width - 1) / 2;
  const LONG on = penState_.stroke == Stroke::kDashed ? 18 : penState_.stroke == Stroke::kDotted ? 3 : last - first + 1;
  const LONG off = penState_.stroke == Stroke::kDashed ? 6 : 3;
  for (LONG at = first; at <= last; at += on + off) {
    const LONG end = std::min(last + 1, at + on);
    const RECT piece = across ? RECT{at, from.y - side, end, from.y - side + penState_.width}
                              : RECT{from.x - side, at, from.x - side + penState_.width, end};
    BlendRect(piece, penState_.colour);
  }
}

void GdiCanvas::DrawImage(Rect target, const std::uint32_t* pixels, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const RECT r = GdiRect(target);
  SetStretchBltMode(dc_, COLORONCOLOR);
  StretchDIBits(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, width, height, pixels,
                &info, DIB_RGB_COLORS, SRCCOPY);
}

std::unique_ptr<Picture> GdiCanvas::MakePicture(int width, int height,
                                                 const std::function<void(Canvas&)>& draw) {
  auto picture = std::make_unique<GdiPicture>(dc_, width, height);
  if (picture->bitmap() == nullptr) return picture;
  const HDC memory = CreateCompatibleDC(dc_);
  const HGDIOBJ bitmap = SelectObject(memory, picture->bitmap());
  const HGDIOBJ font = SelectObject(memory, GetCurrentObject(dc_, OBJ_FONT));
  {
    GdiCanvas canvas(memory);
    draw(canvas);
  }
  SelectObject(memory, font);
  SelectObject(memory, bitmap);
  DeleteDC(memory);
  return picture;
}

void GdiCanvas::DrawPicture(Point at, const Picture& picture) {
  const auto* const gdi = dynamic_cast<const GdiPicture*>(&picture);
  if (gdi == nullptr || gdi->bitmap() == nullptr) return;
  const HDC memory = CreateCompatibleDC(dc_);
  const HGDIOBJ bitmap = SelectObject(memory, gdi->bitmap());
  BitBlt(dc_, Pixel(at.x), Pixel(at.y), gdi->Width(), gdi->Height(), memory, 0, 0, SRCCOPY);
  SelectObject(memory, bitmap);
  DeleteDC(memory);
}

void GdiCanvas::SetFontPixels(double pixelHeight, bool bold) {
  wchar_t family[LF_FACESIZE] = L"";
  GetTextFaceW(dc_, LF_FACESIZE, family);
  SetFont(FromUtf16(family), pixelHeight, bold);
}

void GdiCanvas::SetFont(const std::string& family, double pixelHeight, bool bold) {
  // A negative height is the characters' own, without the leading above.
  const HFONT font = CreateFontW(-Pixel(pixelHeight), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                 ToUtf16(family).c_str());
  SelectObject(dc_, font);
  made_.push_back(font);
  font_ = font;
}

void GdiCanvas::SetFontPoints(double points, bool bold) {
  SetFontPixels(points * dotsPerInch_ / 72.0, bold);
}

double GdiCanvas::FontPoints() {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  return (metrics.tmHeight - metrics.tmInternalLeading) * 72.0 / dotsPerInch_;
}

FontMetrics GdiCanvas::Metrics() {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  return {static_cast<double>(metrics.tmAscent), static_cast<double>(metrics.tmDescent),
          static_cast<double>(metrics.tmHeight + metrics.tmExternalLeading)};
}

double GdiCanvas::TextWidth(const std::string& text) {
  const std::wstring wide = ToUtf16(text);
  SIZE size{};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

// GDI's extent is the letters' advance, which holds their ink but for a
// slant's overhang.
Rect GdiCanvas::TextBounds(const std::string& text) {
  const FontMetrics metrics = Metrics();
  return {0, -metrics.ascent, TextWidth(text), metrics.ascent + metrics.descent};
}

void GdiCanvas::DrawText(Point at, const std::string& text) {
  const std::wstring wide = ToUtf16(text);
  TextOutW(dc_, Pixel(at.x), Pixel(at.y), wide.c_str(), static_cast<int>(wide.size()));
}

// The box that DrawTextW fills with `text`, moved down as `placement` says:
// DrawTextW itself centres and lowers only a single line.
RECT GdiCanvas::PlacedText(Rect box, const std::wstring& text, unsigned placement, UINT format) {
  RECT r = GdiRect(box);
  RECT measured = r;
  // The box's top left is where DrawTextW starts, whatever the text align.
  const UINT align = SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
  SetTextAlign(dc_, align);
  const LONG spare = (r.bottom - r.top) - (measured.bottom - measured.top);
  const LONG down = (placement & kAlignBottom) ? spare : (placement & kAlignVCentre) ? spare / 2 : 0;
  const LONG width = measured.right - measured.left;
  const LONG across = (placement & kAlignRight)     ? (r.right - r.left) - width
                      : (placement & kAlignHCentre) ? ((r.right - r.left) - width) / 2
                                                    : 0;
  return {r.left + across, r.top + down, r.left + across + width, r.top + down + (measured.bottom - measured.top)};
}

namespace {

UINT GdiFormat(unsigned placement) {
  return DT_NOPREFIX | DT_LEFT | ((placement & kWordWrap) ? DT_WORDBREAK : 0);
}

}  // namespace

void GdiCanvas::DrawTextIn(Rect box, const std::string& text, unsigned placement) {
  const std::wstring wide = ToUtf16(text);
  const UINT format = GdiFormat(placement);
  RECT r = PlacedText(box, wide, placement, format);
  const UINT align = SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ::DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &r, format | DT_NOCLIP);
  SetTextAlign(dc_, align);
}

Rect GdiCanvas::MeasureTextIn(Rect box, const std::string& text, unsigned placement) {
  const RECT r = PlacedText(box, ToUtf16(text), placement, GdiFormat(placement));
  return {static_cast<double>(r.left), static_cast<double>(r.top),
          static_cast<double>(r.right - r.left), static_cast<double>(r.bottom - r.top)};
}

void GdiCanvas::Save() { saves_.push_back({SaveDC(dc_), pen_, font_, penState_}); }

void GdiCanvas::Restore() {
  if (saves_.empty()) return;
  // The context gets back its pen, font, colours and clip of the Save.
  RestoreDC(dc_, saves_.back().state);
  pen_ = saves_.back().pen;
  font_ = saves_.back().font;
  penState_ = saves_.back().penState;
  saves_.pop_back();
}

void GdiCanvas::ClipTo(Rect rect) {
  const RECT r = GdiRect(rect);
  IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
}

}  // namespace drawing
