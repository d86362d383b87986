#include "signalview/window/live_painter.h"

#include <algorithm>
#include <cstdio>

#include "signalview/listen/unnamed_samples.h"
#include "signalview/window/signal_painter.h"

namespace {

constexpr drawing::Colour kGapColour{200, 40, 40, 120};
constexpr drawing::Colour kMeterGround{30, 30, 30};
constexpr drawing::Colour kBestRange{40, 90, 40};
constexpr drawing::Colour kMeanLevel{120, 200, 120};
constexpr drawing::Colour kPeakTooHigh{255, 0, 0};
constexpr drawing::Colour kPeak{255, 255, 255};

}  // namespace

void PaintLiveRing(drawing::Canvas& canvas, const drawing::PixelRect& area, const LiveView& view,
                   std::int64_t span, bool withSamples) {
  LiveView::Snapshot shot = view.Take(span, withSamples);
  if (shot.analysis.sampleCount == 0) {
    PaintPlaceholder(canvas, area, "waiting for samples");
    return;
  }
  SampleFile samples;
  if (withSamples) UnnamedSampleFile(shot.samples, &samples);
  ViewedRecording viewed;
  viewed.analysis = &shot.analysis;
  viewed.waterfall = &shot.waterfall;
  viewed.samples = &samples;
  viewed.view = ViewRange{0, shot.analysis.sampleCount};
  PaintOverviewBackground(canvas, area, viewed);
  const drawing::PixelRect plot = OverviewPlotArea(area);
  const double scale = plot.width / static_cast<double>(shot.analysis.sampleCount);
  for (const auto& [at, length] : shot.gaps) {
    const double x = plot.left + scale * static_cast<double>(at);
    canvas.FillRect({x, static_cast<double>(plot.top),
                     std::max(2.0, scale * static_cast<double>(length)),
                     static_cast<double>(plot.height)},
                    kGapColour);
  }
}

void PaintLiveMinutes(drawing::Canvas& canvas, const drawing::PixelRect& area,
                      const LiveView& view) {
  PaintLiveRing(canvas, area, view, LiveView::kRingSamples,
                view.samplesSoFar() < LiveView::kHintSamples);
}

void PaintLevelMeter(drawing::Canvas& canvas, const drawing::PixelRect& area,
                     const LiveView::Level& level) {
  canvas.FillRect(area, kMeterGround);
  const auto x = [&](double db) {
    const double share = std::clamp((db - kLiveMeterFloorDb) / -kLiveMeterFloorDb, 0.0, 1.0);
    return area.left + static_cast<int>(share * area.width);
  };
  const auto top = static_cast<double>(area.top);
  const auto height = static_cast<double>(area.height);
  canvas.FillRect({static_cast<double>(x(kBestPeakLowDb)), top,
                   static_cast<double>(x(kBestPeakHighDb) - x(kBestPeakLowDb)), height},
                  kBestRange);
  canvas.FillRect({static_cast<double>(area.left), top + area.height / 3,
                   static_cast<double>(x(level.rmsDb) - area.left),
                   static_cast<double>(area.height / 3)},
                  kMeanLevel);
  canvas.FillRect({static_cast<double>(x(level.peakDb) - 1), top, 3, height},
                  level.peakDb > kBestPeakHighDb ? kPeakTooHigh : kPeak);
  char text[96];
  std::snprintf(text, sizeof text, "peak %.1f dBFS, best %.0f to %.0f", level.peakDb,
                kBestPeakLowDb, kBestPeakHighDb);
  canvas.SetPen(kPeak, 1);
  canvas.DrawTextIn(area.adjusted(6, 0, -6, 0), text, drawing::kAlignVCentre | drawing::kAlignRight);
}
