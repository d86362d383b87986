#include "signalview/window/window_dpi_win32.h"

namespace {

LOGFONTW MessageFontAt(int points, UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  font.lfHeight = -MulDiv(points, static_cast<int>(dpi), 72);
  font.lfWidth = 0;
  return font;
}

}  // namespace

HFONT MessageFont(int points, UINT dpi, bool bold) {
  LOGFONTW font = MessageFontAt(points, dpi);
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirectW(&font);
}

HFONT FixedPitchFont(int points, UINT dpi) {
  LOGFONTW font = MessageFontAt(points, dpi);
  lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  return CreateFontIndirectW(&font);
}

void TakeSuggestedPlace(HWND frame, LPARAM lParam) {
  const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(frame, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
