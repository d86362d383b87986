#pragma once

#include <windows.h>

#include <cstdint>

#include "signalview/drawing/canvas_gdi_win32.h"

// A white bitmap selected into a memory context, for a canvas to draw on
// and a test to read back, its pixels as 0x00RRGGBB.
class WhiteBitmap {
 public:
  WhiteBitmap(int width, int height)
      : width_(width),
        dc_(CreateCompatibleDC(nullptr)),
        bitmap_(drawing::CreateTopDownBitmap(dc_, width, height, &pixels_)),
        previous_(SelectObject(dc_, bitmap_)) {
    for (int k = 0; k < width * height; ++k) pixels_[k] = 0xFFFFFF;
  }
  ~WhiteBitmap() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  WhiteBitmap(const WhiteBitmap&) = delete;
  WhiteBitmap& operator=(const WhiteBitmap&) = delete;

  HDC dc() const { return dc_; }
  // What GDI has drawn so far.
  std::uint32_t At(int x, int y) const {
    GdiFlush();
    return pixels_[y * width_ + x] & 0xFFFFFF;
  }

 private:
  int width_;
  std::uint32_t* pixels_ = nullptr;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};
