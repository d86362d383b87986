#include "signalview/window/overview_picture.h"

#include "signalview/window/signal_painter.h"

void OverviewPicture::Paint(drawing::Canvas& canvas, const drawing::PixelRect& area,
                            const ViewedRecording& viewed) {
  if (background_ == nullptr || background_->Width() != area.width ||
      background_->Height() != area.height) {
    background_ = canvas.MakePicture(area.width, area.height, [&](drawing::Canvas& picture) {
      PaintOverviewBackground(picture, drawing::PixelRect{0, 0, area.width, area.height}, viewed);
    });
  }
  canvas.DrawPicture({static_cast<double>(area.left), static_cast<double>(area.top)},
                     *background_);
  PaintOverviewStretch(canvas, area, viewed);
}
