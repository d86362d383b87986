#include "signalview/report/report_picture_win32.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "signalview/drawing/canvas_gdi_win32.h"
#include "signalview/report/png_win32.h"
#include "signalview/report/report_image.h"
#include "signalview/source/output_file.h"

namespace {

constexpr int kPictureDpi = 96;

// The system's font for messages: the picture's text in the family the
// window shows.
HFONT PictureFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = -MulDiv(9, kPictureDpi, 72);
  font.lfWidth = 0;
  return CreateFontIndirectW(&font);
}

}  // namespace

PictureWritten WriteReportPicture(const ViewedRecording& recording, const std::string& title,
                                  const std::string& target, const std::string& source,
                                  std::string* message) {
  std::uint32_t* pixels = nullptr;
  const HBITMAP bitmap =
      drawing::CreateTopDownBitmap(nullptr, kReportWidth, kReportHeight, &pixels);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HFONT font = PictureFont();
  if (bitmap == nullptr || dc == nullptr || font == nullptr) {
    *message = "not enough memory to draw " + target;
    if (font != nullptr) DeleteObject(font);
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return PictureWritten::kNoRoomToDraw;
  }
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const HGDIOBJ oldFont = SelectObject(dc, font);
  {
    // A picture of fixed pixels, as on Linux: its points at 96 per inch,
    // whatever the screen's.
    drawing::GdiCanvas canvas(dc, kPictureDpi);
    PaintReport(canvas, recording, title);
  }
  GdiFlush();
  std::vector<std::uint8_t> png;
  const bool encoded = EncodePng(pixels, kReportWidth, kReportHeight, &png, message);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteDC(dc);
  DeleteObject(bitmap);
  if (!encoded) return PictureWritten::kNo;
  // Encoded in memory first: the file then gets it whole or not at all.
  const bool written = WriteOutputFile(
      target, source,
      [&png](std::FILE* file) { return std::fwrite(png.data(), 1, png.size(), file) == png.size(); },
      message);
  return written ? PictureWritten::kYes : PictureWritten::kNo;
}
