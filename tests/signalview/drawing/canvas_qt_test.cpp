// The canvas's Qt form on an image: clips that nest and come back with
// Restore, and images whose pixels carry no alpha.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>

#include "signalview/drawing/canvas_qt.h"

namespace {

constexpr drawing::Colour kRed{0xFF, 0x00, 0x00};
constexpr drawing::Colour kWhite{0xFF, 0xFF, 0xFF};

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

TEST(QtCanvas, ClipsNestAndRestoreGivesTheWiderOneBack) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    drawing::QtCanvas canvas(painter);
    canvas.ClipTo({0, 0, 10, 20});
    canvas.Save();
    canvas.ClipTo({5, 0, 15, 10});
    canvas.FillRect({0, 0, 20, 20}, kRed);
    canvas.Restore();
    canvas.FillRect({0, 15, 20, 5}, kRed);
  }
  EXPECT_EQ(At(image, 7, 5), 0xFF0000u);   // inside both clips
  EXPECT_EQ(At(image, 2, 5), 0xFFFFFFu);   // outside the inner one
  EXPECT_EQ(At(image, 12, 5), 0xFFFFFFu);  // outside the outer one
  EXPECT_EQ(At(image, 2, 17), 0xFF0000u);  // the outer clip alone again
  EXPECT_EQ(At(image, 12, 17), 0xFFFFFFu);
}

TEST(QtCanvas, ImagePixelsAreOpaqueAndScaledIntoTheirPlace) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  const std::uint32_t pixels[] = {0x0000FF, 0x00FF00};  // blue, green: no alpha byte
  {
    QPainter painter(&image);
    drawing::QtCanvas canvas(painter);
    canvas.FillRect({0, 0, 8, 8}, kWhite);
    canvas.DrawImage({0, 2, 8, 4}, pixels, 2, 1);
  }
  EXPECT_EQ(At(image, 1, 3), 0x0000FFu);
  EXPECT_EQ(At(image, 6, 3), 0x00FF00u);
  EXPECT_EQ(At(image, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(At(image, 6, 7), 0xFFFFFFu);
}

// A picture keeps what was drawn on it, and shows it again wherever it is
// put, whatever the canvas drew since.
TEST(QtCanvas, PictureShowsItsDrawingWhereItIsPut) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    drawing::QtCanvas canvas(painter);
    const auto picture = canvas.MakePicture(4, 3, [](drawing::Canvas& on) {
      on.FillRect({0, 0, 4, 3}, kWhite);
      on.FillRect({0, 0, 2, 3}, kRed);
    });
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_EQ(picture->Height(), 3);
    canvas.FillRect({0, 0, 20, 20}, kWhite);
    canvas.DrawPicture({10, 5}, *picture);
  }
  EXPECT_EQ(At(image, 10, 5), 0xFF0000u);
  EXPECT_EQ(At(image, 11, 7), 0xFF0000u);
  EXPECT_EQ(At(image, 12, 5), 0xFFFFFFu);
  EXPECT_EQ(At(image, 9, 5), 0xFFFFFFu);
  EXPECT_EQ(At(image, 10, 8), 0xFFFFFFu);
  EXPECT_EQ(At(image, 0, 0), 0xFFFFFFu);
}

}  // namespace
