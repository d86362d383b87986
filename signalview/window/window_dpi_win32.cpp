#include "signalview/window/window_dpi_win32.h"

// GetDpiForWindow, from Windows 10 version 1607 on, is looked up at run
// time so that the program still starts on older systems.
UINT DpiOf(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Through void*: a FARPROC does not convert to another function type.
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow != nullptr) return getDpiForWindow(window);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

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
