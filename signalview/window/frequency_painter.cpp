#include "signalview/window/frequency_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "signalview/analysis/diagnostics.h"
#include "signalview/window/detail_lanes.h"

namespace {

using drawing::PixelRect;

constexpr float kShownRangeDb = 70.0f;
constexpr drawing::Colour kToneLine{0xFF, 0xFF, 0xFF, 0xB0};
constexpr drawing::Colour kBoundaryLine{0xFF, 0xFF, 0xFF};
constexpr drawing::Colour kBoundaryHalo{0x00, 0x00, 0x00, 0xC0};
constexpr drawing::Colour kAxisText{0x40, 0x40, 0x40};

// Dark blue through purple and orange to pale yellow, the look of a
// receiver's waterfall.
std::uint32_t ColourOf(double share) {
  static const std::array<std::uint32_t, 256> palette = [] {
    struct Stop {
      double at;
      int r, g, b;
    };
    const Stop stops[] = {{0.0, 0x00, 0x00, 0x10}, {0.3, 0x30, 0x10, 0x80},
                          {0.6, 0xC0, 0x30, 0x60}, {0.85, 0xFF, 0xA0, 0x20},
                          {1.0, 0xFF, 0xFF, 0xC0}};
    std::array<std::uint32_t, 256> colours{};
    for (int k = 0; k < 256; ++k) {
      const double at = k / 255.0;
      int s = 0;
      while (stops[s + 1].at < at) ++s;
      const double t = (at - stops[s].at) / (stops[s + 1].at - stops[s].at);
      const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
      colours[k] = static_cast<std::uint32_t>(mix(stops[s].r, stops[s + 1].r) << 16 |
                                              mix(stops[s].g, stops[s + 1].g) << 8 |
                                              mix(stops[s].b, stops[s + 1].b));
    }
    return colours;
  }();
  return palette[static_cast<std::size_t>(std::clamp(static_cast<int>(share * 255.0), 0, 255))];
}

// levelAt(column, bin) in dB; one image pixel per column and bin, scaled
// to the rectangle.
template <typename LevelAt>
void DrawSpectra(drawing::Canvas& canvas, const PixelRect& rect, int columns, LevelAt levelAt) {
  if (columns <= 0 || rect.empty()) return;
  float loudest = -1e9f;
  for (int c = 0; c < columns; ++c) {
    for (std::size_t b = 0; b < kSpectrumBins; ++b) loudest = std::max(loudest, levelAt(c, b));
  }
  const std::size_t width = static_cast<std::size_t>(columns);
  std::vector<std::uint32_t> image(width * kSpectrumBins);
  for (std::size_t b = 0; b < kSpectrumBins; ++b) {
    std::uint32_t* const row = image.data() + (kSpectrumBins - 1 - b) * width;
    for (int c = 0; c < columns; ++c) {
      row[c] = ColourOf(1.0 - (loudest - levelAt(c, b)) / kShownRangeDb);
    }
  }
  canvas.DrawImage(rect, image.data(), columns, static_cast<int>(kSpectrumBins));
}

// y of a frequency; each bin's row is centred on its frequency.
double YOf(const PixelRect& lane, double hz) {
  const double binHeight = lane.height / static_cast<double>(kSpectrumBins);
  return lane.top + lane.height - binHeight / 2 - hz / SpectrumBinHz(1) * binHeight;
}

// Both tones dashed; the decision's boundary solid, a light line inside a
// dark one, so that it shows on dark and on bright spectra alike.
void DrawToneLines(drawing::Canvas& canvas, const PixelRect& lane) {
  const double left = lane.left;
  const double right = lane.right();
  canvas.SetPen(kToneLine, 1, drawing::Stroke::kDashed);
  for (const double hz : {kOneToneHz, kZeroToneHz}) {
    canvas.DrawLine({left, YOf(lane, hz)}, {right, YOf(lane, hz)});
  }
  const double boundary = YOf(lane, kBoundaryHz);
  canvas.SetPen(kBoundaryHalo, 3);
  canvas.DrawLine({left, boundary}, {right, boundary});
  canvas.SetPen(kBoundaryLine, 1);
  canvas.DrawLine({left, boundary}, {right, boundary});
}

void DrawFrequencyAxis(drawing::Canvas& canvas, const PixelRect& lane) {
  DrawToneLines(canvas, lane);
  canvas.SetPen(kAxisText, 1);
  // The figures stay inside the lane by half their whole pixels' height.
  const drawing::FontMetrics metrics = canvas.Metrics();
  const double ascent = std::floor(metrics.ascent + 0.5);
  const double descent = std::floor(metrics.descent + 0.5);
  const struct {
    double hz;
    const char* text;
  } figures[] = {{0, "0 Hz"}, {1200, "1200"}, {1800, "1800"}, {3000, "3000"}};
  for (const auto& figure : figures) {
    const double y =
        std::clamp(YOf(lane, figure.hz), lane.top + ascent / 2.0, lane.bottom() - descent / 2.0);
    canvas.DrawTextIn({lane.left - 44.0, y - 7, 40, 14}, figure.text,
                      drawing::kAlignRight | drawing::kAlignVCentre);
  }
}

// Each column of the rectangle the loudest of the waterfall's columns in it.
void DrawWaterfall(drawing::Canvas& canvas, const PixelRect& rect, const ViewRange& view,
                   const Waterfall& waterfall) {
  const int width = rect.width;
  const std::size_t columns = waterfall.columns();
  std::vector<float> levels(static_cast<std::size_t>(std::max(width, 0)) * kSpectrumBins,
                            kWaterfallFloorDb);
  for (int c = 0; c < width; ++c) {
    const std::int64_t first = view.start + view.span * c / width;
    const std::int64_t end = std::max(first + 1, view.start + view.span * (c + 1) / width);
    const std::size_t from = static_cast<std::size_t>(first / kWaterfallColumnSamples);
    const std::size_t to = std::min(
        columns,
        static_cast<std::size_t>((end + kWaterfallColumnSamples - 1) / kWaterfallColumnSamples));
    float* const column = levels.data() + static_cast<std::size_t>(c) * kSpectrumBins;
    for (std::size_t w = from; w < to; ++w) {
      for (std::size_t b = 0; b < kSpectrumBins; ++b) {
        column[b] = std::max(column[b], waterfall.At(w, b));
      }
    }
  }
  DrawSpectra(canvas, rect, width, [&](int c, std::size_t b) {
    return levels[static_cast<std::size_t>(c) * kSpectrumBins + b];
  });
}

}  // namespace

double FrequencyAtY(const PixelRect& lane, int y) {
  const double binHeight = lane.height / static_cast<double>(kSpectrumBins);
  return (lane.top + lane.height - binHeight / 2 - y) / binHeight * SpectrumBinHz(1);
}

void PaintSpectra(drawing::Canvas& canvas, const PixelRect& rect, const ViewRange& view,
                  SampleFile& file, const Waterfall& waterfall) {
  const int width = rect.width;
  if (width <= 0) return;
  if (view.span / width <= kWaterfallColumnSamples || waterfall.columns() == 0) {
    // A spectrum for every second pixel: the window's 512 samples blur
    // finer steps anyway.
    const int columns = std::max(1, width / 2);
    const Spectrogram spectrogram = SpectrogramOf(file, view.start, view.end(), columns);
    DrawSpectra(canvas, rect, columns,
                [&](int c, std::size_t b) { return spectrogram.At(c, b); });
  } else {
    DrawWaterfall(canvas, rect, view, waterfall);
  }
}

void PaintSpectrogramLane(drawing::Canvas& canvas, const PixelRect& lane, const ViewRange& view,
                          SampleFile& file, const Waterfall& waterfall) {
  PaintSpectra(canvas, lane, view, file, waterfall);
  DrawFrequencyAxis(canvas, lane);
}

void DrawWaterfallScale(drawing::Canvas& canvas, const PixelRect& rect, const PixelRect& labels) {
  DrawToneLines(canvas, rect);
  // Ticks at every kHz on the edge, and in the label column the scale's
  // ends: too little room for every figure.
  canvas.SetPen(kAxisText, 1);
  for (int khz = 0; khz <= 4; ++khz) {
    const double y = std::clamp(YOf(rect, khz * 1000.0), static_cast<double>(rect.top),
                                static_cast<double>(rect.bottom()));
    canvas.DrawLine({rect.left - 4.0, y}, {rect.left - 1.0, y});
  }
  canvas.Save();
  canvas.SetFontPixels(std::clamp(rect.height / 3, 7, 10), false);
  const PixelRect column = labels.adjusted(0, 0, -6, 0);
  canvas.DrawTextIn(column, "4 kHz", drawing::kAlignRight | drawing::kAlignTop);
  canvas.DrawTextIn(column, "0", drawing::kAlignRight | drawing::kAlignBottom);
  canvas.Restore();
}
