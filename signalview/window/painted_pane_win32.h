#pragma once

#include <windows.h>

#include <functional>

#include "signalview/drawing/canvas.h"

// A child window that is painted through the canvas into a back buffer,
// then shown at once: no flicker as it is painted again and again. What
// it paints and what the mouse does there are the owner's.
class PaintedPane {
 public:
  struct Mouse {
    UINT message;  // WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_MOUSELEAVE
    int x = 0;     // in the pane, device pixels
    int y = 0;
    bool leftDown = false;
    double notches = 0;  // the wheel's, away from the user positive
  };
  using Paint = std::function<void(drawing::Canvas& canvas, const drawing::PixelRect& area)>;
  using MouseHandler = std::function<void(const Mouse& mouse)>;

  // A pane of `parent`; files dropped on it and its controls' commands go
  // on to `parent`.
  PaintedPane(HWND parent, Paint paint, MouseHandler mouse);
  ~PaintedPane();
  PaintedPane(const PaintedPane&) = delete;
  PaintedPane& operator=(const PaintedPane&) = delete;

  HWND Handle() const { return window_; }
  // Whether `window` is a pane.
  static bool Owns(HWND window);
  // The pane's own rectangle, from 0, 0.
  drawing::PixelRect Area() const;
  // The font that painting starts with (the owner's, which it keeps alive)
  // and the dots per inch of the pane's monitor, at which it takes points.
  void SetFont(HFONT font, UINT dpi) {
    font_ = font;
    dpi_ = dpi;
  }
  // Painted again soon.
  void Invalidate() { InvalidateRect(window_, nullptr, FALSE); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint();

  Paint paint_;
  MouseHandler mouse_;
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
  bool tracking_ = false;  // asked for WM_MOUSELEAVE
  HWND window_;
};
