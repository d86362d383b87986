#include "signalview/window/painted_pane_win32.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>

#include "signalview/drawing/canvas_gdi_win32.h"

namespace {

constexpr wchar_t kClassName[] = L"SignalViewPane";

void RegisterPaneClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASSEXW paneClass{};
    paneClass.cbSize = sizeof paneClass;
    paneClass.lpfnWndProc = procedure;
    paneClass.hInstance = GetModuleHandleW(nullptr);
    paneClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    paneClass.lpszClassName = kClassName;
    return RegisterClassExW(&paneClass) != 0;
  }();
  (void)registered;
}

}  // namespace

PaintedPane::PaintedPane(HWND parent, Paint paint, MouseHandler mouse)
    : paint_(std::move(paint)), mouse_(std::move(mouse)) {
  RegisterPaneClass(Procedure);
  window_ = CreateWindowExW(WS_EX_ACCEPTFILES, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                            parent, nullptr, GetModuleHandleW(nullptr), this);
}

PaintedPane::~PaintedPane() {
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

LRESULT CALLBACK PaintedPane::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* const create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* const pane = reinterpret_cast<PaintedPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (pane == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  pane->window_ = window;
  return pane->OnMessage(message, wParam, lParam);
}

LRESULT PaintedPane::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  Mouse mouse{message};
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the back buffer covers all
    case WM_DROPFILES:
    case WM_COMMAND:  // from the pane's own controls
      return SendMessageW(GetParent(window_), message, wParam, lParam);
    case WM_LBUTTONDOWN:
      SetCapture(window_);
      [[fallthrough]];
    case WM_MOUSEMOVE:
      if (message == WM_MOUSEMOVE && !tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
      }
      mouse.x = GET_X_LPARAM(lParam);
      mouse.y = GET_Y_LPARAM(lParam);
      mouse.leftDown = (wParam & MK_LBUTTON) != 0;
      mouse_(mouse);
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel's point is on the screen.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window_, &at);
      mouse.x = at.x;
      mouse.y = at.y;
      mouse.notches = GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA);
      mouse_(mouse);
      return 0;
    }
    case WM_MOUSELEAVE:
      tracking_ = false;
      mouse_(mouse);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

bool PaintedPane::Owns(HWND window) {
  wchar_t className[32] = L"";
  return window != nullptr && GetClassNameW(window, className, 32) > 0 &&
         std::wstring(className) == kClassName;
}

drawing::PixelRect PaintedPane::Area() const {
  RECT client;
  GetClientRect(window_, &client);
  return {0, 0, static_cast<int>(client.right), static_cast<int>(client.bottom)};
}

void PaintedPane::OnPaint() {
  PAINTSTRUCT paint;
  const HDC screen = BeginPaint(window_, &paint);
  RECT client;
  GetClientRect(window_, &client);
  const HDC buffer = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max(1L, client.right),
                                                std::max(1L, client.bottom));
  const HGDIOBJ oldBitmap = SelectObject(buffer, bitmap);
  const HGDIOBJ oldFont = font_ != nullptr ? SelectObject(buffer, font_) : nullptr;
  FillRect(buffer, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  {
    drawing::GdiCanvas canvas(buffer, static_cast<int>(dpi_));
    paint_(canvas, Area());
  }
  BitBlt(screen, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
  if (oldFont != nullptr) SelectObject(buffer, oldFont);
  SelectObject(buffer, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(buffer);
  EndPaint(window_, &paint);
}
