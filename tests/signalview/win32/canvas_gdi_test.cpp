// The canvas's GDI form, painting into a bitmap inside Wine: where each
// call leaves its colour, and what it leaves alone.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "signalview/drawing/canvas_gdi_win32.h"
#include "tests/signalview/win32/white_bitmap.h"

namespace {

using drawing::Colour;
using drawing::GdiCanvas;

constexpr int kSize = 64;
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kRed{255, 0, 0};

// A white 64 x 64 bitmap.
class Bitmap : public WhiteBitmap {
 public:
  Bitmap() : WhiteBitmap(kSize, kSize) {}
  // How many pixels inside [left, right) x [top, bottom) are of `colour`.
  int Count(std::uint32_t colour, int left = 0, int top = 0, int right = kSize,
            int bottom = kSize) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) count += At(x, y) == colour ? 1 : 0;
    return count;
  }
};

constexpr std::uint32_t kBluePixel = 0x0000FF;
constexpr std::uint32_t kRedPixel = 0xFF0000;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;

TEST(GdiCanvas, LinesPolylinesAndRectanglesLieWhereTheyAreSaid) {
  Bitmap bitmap;
  {
    GdiCanvas canvas(bitmap.dc());
    canvas.SetPen(kBlue, 1);
    canvas.DrawLine({2, 2}, {2, 10});  // both ends drawn
    const drawing::Point zigzag[] = {{10, 10}, {20, 10}, {20, 20}};
    canvas.DrawPolyline(zigzag, 3);
    canvas.FillRect({30, 30, 10, 5}, kRed);
    canvas.DrawRect({40, 2, 10, 10});
  }
  EXPECT_EQ(bitmap.Count(kBluePixel, 2, 0, 3, kSize), 9);  // rows 2 to 10
  EXPECT_EQ(bitmap.At(15, 10), kBluePixel);
  EXPECT_EQ(bitmap.At(20, 20), kBluePixel);
  EXPECT_EQ(bitmap.At(15, 15), kWhitePixel);
  EXPECT_EQ(bitmap.Count(kRedPixel), 50);
  EXPECT_EQ(bitmap.Count(kRedPixel, 30, 30, 40, 35), 50);
  EXPECT_EQ(bitmap.At(40, 2), kBluePixel);
  EXPECT_EQ(bitmap.At(50, 12), kBluePixel);
  EXPECT_EQ(bitmap.At(45, 7), kWhitePixel);
}

TEST(GdiCanvas, ImagesAreScaledIntoTheirPlace) {
  Bitmap bitmap;
  const std::uint32_t image[] = {0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000};  // 2 x 2
  {
    GdiCanvas canvas(bitmap.dc());
    canvas.DrawImage({8, 8, 16, 16}, image, 2, 2);
  }
  EXPECT_EQ(bitmap.Count(kRedPixel, 8, 8, 16, 16), 64);    // top left
  EXPECT_EQ(bitmap.Count(kBluePixel, 16, 8, 24, 16), 64);  // top right
  EXPECT_EQ(bitmap.Count(kRedPixel, 16, 16, 24, 24), 64);  // bottom right
  EXPECT_EQ(bitmap.Count(kRedPixel) + bitmap.Count(kBluePixel), 256);
}

TEST(GdiCanvas, ClipHoldsUntilItsRestoreAndTakesBackThePen) {
  Bitmap bitmap;
  {
    GdiCanvas canvas(bitmap.dc());
    canvas.SetPen(kBlue, 1);
    canvas.Save();
    canvas.ClipTo({10, 10, 4, 4});
    canvas.SetPen(kRed, 1);
    canvas.FillRect({0, 0, kSize, kSize}, kRed);
    canvas.Restore();
    canvas.DrawLine({0, 40}, {kSize - 1, 40});  // the pen of the Save, unclipped
  }
  EXPECT_EQ(bitmap.Count(kRedPixel), 16);
  EXPECT_EQ(bitmap.Count(kRedPixel, 10, 10, 14, 14), 16);
  EXPECT_EQ(bitmap.Count(kBluePixel, 0, 40, kSize, 41), kSize);
}

TEST(GdiCanvas, TextLiesOnItsBaselineWithinItsMetrics) {
  Bitmap bitmap;
  GdiCanvas canvas(bitmap.dc());
  canvas.SetFont("Courier New", 16, false);
  const drawing::FontMetrics metrics = canvas.Metrics();
  EXPECT_GT(metrics.ascent, 8);
  EXPECT_GT(metrics.descent, 0);
  EXPECT_GE(metrics.height, metrics.ascent + metrics.descent);
  // Widths add up; a letter beyond ASCII, two bytes of UTF-8, is one
  // character.
  const double one = canvas.TextWidth("H");
  EXPECT_GT(one, 4);
  EXPECT_EQ(canvas.TextWidth("HH"), 2 * one);
  EXPECT_EQ(canvas.TextWidth("M\xC3\xA4rz"),
            canvas.TextWidth("M") + canvas.TextWidth("\xC3\xA4") + canvas.TextWidth("rz"));
  EXPECT_LT(canvas.TextWidth("\xC3\xA4"), canvas.TextWidth("aa"));
  canvas.SetPen(kBlue, 1);
  canvas.DrawText({4, 30}, "HH");
  GdiFlush();
  // The glyphs' ink: above the baseline, within the text's width, nowhere
  // else.
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (bitmap.At(x, y) == kWhitePixel) continue;
      const bool within = x >= 4 && x < 4 + 2 * one + 1 && y >= 30 - metrics.ascent && y <= 30;
      (within ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
}

// Text placed in a box: its ink inside the rectangle that MeasureTextIn
// gives, and that rectangle where the placement puts it in the box.
TEST(GdiCanvas, TextInABoxLiesWhereItsMeasureSays) {
  using namespace drawing;
  const Rect box{4, 4, 56, 56};
  struct Case {
    unsigned placement;
    const char* text;
  } const cases[] = {
      {kAlignLeft | kAlignTop, "HH"},
      {kAlignRight | kAlignVCentre, "HH"},
      {kAlignHCentre | kAlignBottom, "HH"},
      {kAlignLeft | kAlignTop | kWordWrap, "HH HH HH HH"},  // wraps onto more lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    Bitmap bitmap;
    GdiCanvas canvas(bitmap.dc());
    canvas.SetFont("Courier New", 12, false);
    canvas.SetPen(kBlue, 1);
    const Rect used = canvas.MeasureTextIn(box, c.text, c.placement);
    canvas.DrawTextIn(box, c.text, c.placement);
    GdiFlush();
    EXPECT_GE(used.left, box.left);
    EXPECT_GE(used.top, box.top);
    EXPECT_LE(used.left + used.width, box.left + box.width);
    EXPECT_LE(used.top + used.height, box.top + box.height);
    const double spareX = box.width - used.width;
    const double spareY = box.height - used.height;
    const double across = (c.placement & kAlignRight)     ? spareX
                          : (c.placement & kAlignHCentre) ? spareX / 2
                                                          : 0;
    const double down = (c.placement & kAlignBottom)    ? spareY
                        : (c.placement & kAlignVCentre) ? spareY / 2
                                                        : 0;
    EXPECT_NEAR(used.left, box.left + across, 1);
    EXPECT_NEAR(used.top, box.top + down, 1);
    if (c.placement & kWordWrap) {
      EXPECT_GT(used.height, 2 * canvas.Metrics().ascent);
    }
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (bitmap.At(x, y) == kWhitePixel) continue;
        const bool within = x >= used.left && x < used.left + used.width && y >= used.top &&
                            y < used.top + used.height;
        (within ? inside : outside) += 1;
      }
    }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
  }
}

// Point sizes on the context's resolution, and dashed lines with gaps.
TEST(GdiCanvas, PointSizesAndDashes) {
  Bitmap bitmap;
  {
    GdiCanvas canvas(bitmap.dc());
    canvas.SetFont("Courier New", 16, false);
    canvas.SetFontPoints(24, true);
    EXPECT_NEAR(canvas.FontPoints(), 24, 1);
    const drawing::FontMetrics metrics = canvas.Metrics();
    const double pixels = 24.0 * GetDeviceCaps(bitmap.dc(), LOGPIXELSY) / 72;
    EXPECT_NEAR(metrics.ascent + metrics.descent, pixels, pixels / 4);
    canvas.SetPen(kBlue, 1, drawing::Stroke::kDashed);
    canvas.DrawLine({0, 50}, {kSize - 1, 50});
  }
  const int dashed = bitmap.Count(kBluePixel, 0, 50, kSize, 51);
  EXPECT_GT(dashed, kSize / 3);
  EXPECT_LT(dashed, kSize);
}

// Colours with alpha blend with what is under them: rectangles, and lines
// across or up and down in their width and dashes, both ends drawn.
TEST(GdiCanvas, ColoursWithAlphaBlend) {
  Bitmap bitmap;
  {
    GdiCanvas canvas(bitmap.dc());
    canvas.FillRect({0, 0, 10, 10}, {0, 0, 0, 0x80});
    canvas.SetPen({0, 0, 255, 0x80}, 3);
    canvas.DrawLine({20, 5}, {40, 5});
    canvas.SetPen({0, 0, 0, 0x80}, 1, drawing::Stroke::kDashed);
    canvas.DrawLine({50, 0}, {50, kSize - 1});
  }
  const std::uint32_t grey = bitmap.At(5, 5);
  EXPECT_NEAR(static_cast<int>(grey & 0xFF), 0x7F, 2);
  EXPECT_EQ(bitmap.Count(grey, 0, 0, 10, 10), 100);
  EXPECT_EQ(bitmap.At(10, 5), kWhitePixel);
  const std::uint32_t paleBlue = bitmap.At(30, 5);
  EXPECT_EQ(paleBlue & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>(paleBlue >> 16), 0x7F, 2);
  EXPECT_EQ(bitmap.Count(paleBlue, 20, 4, 41, 7), 21 * 3);
  EXPECT_EQ(bitmap.Count(paleBlue), 21 * 3);
  const int dashed = bitmap.Count(grey, 50, 0, 51, kSize);
  EXPECT_GT(dashed, kSize / 2);
  EXPECT_LT(dashed, kSize);
}

}  // namespace
