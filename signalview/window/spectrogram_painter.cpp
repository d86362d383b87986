#include "signalview/window/spectrogram_painter.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

#include "signalview/analysis/diagnostics.h"
#include "signalview/window/detail_lanes.h"

namespace {

constexpr float kShownRangeDb = 70.0f;
const QColor kToneLine(0xFF, 0xFF, 0xFF, 0xB0);
const QColor kBoundaryLine(0xFF, 0xFF, 0xFF);
const QColor kBoundaryHalo(0x00, 0x00, 0x00, 0xC0);
const QColor kAxisText(0x40, 0x40, 0x40);

// Dark blue through purple and orange to pale yellow, the look of a
// receiver's waterfall.
QRgb ColourOf(double share) {
  static const std::array<QRgb, 256> palette = [] {
    struct Stop {
      double at;
      int r, g, b;
    };
    const Stop stops[] = {{0.0, 0x00, 0x00, 0x10}, {0.3, 0x30, 0x10, 0x80},
                          {0.6, 0xC0, 0x30, 0x60}, {0.85, 0xFF, 0xA0, 0x20},
                          {1.0, 0xFF, 0xFF, 0xC0}};
    std::array<QRgb, 256> colours{};
    for (int k = 0; k < 256; ++k) {
      const double at = k / 255.0;
      int s = 0;
      while (stops[s + 1].at < at) ++s;
      const double t = (at - stops[s].at) / (stops[s + 1].at - stops[s].at);
      const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
      colours[k] = qRgb(mix(stops[s].r, stops[s + 1].r), mix(stops[s].g, stops[s + 1].g),
                        mix(stops[s].b, stops[s + 1].b));
    }
    return colours;
  }();
  return palette[static_cast<std::size_t>(std::clamp(static_cast<int>(share * 255.0), 0, 255))];
}

// levelAt(column, bin) in dB; one image pixel per column and bin, scaled
// to the rectangle.
template <typename LevelAt>
void DrawSpectra(QPainter& painter, const QRect& rect, int columns, LevelAt levelAt) {
  if (columns <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
  float loudest = -1e9f;
  for (int c = 0; c < columns; ++c) {
    for (std::size_t b = 0; b < kSpectrumBins; ++b) loudest = std::max(loudest, levelAt(c, b));
  }
  QImage image(columns, static_cast<int>(kSpectrumBins), QImage::Format_RGB32);
  for (std::size_t b = 0; b < kSpectrumBins; ++b) {
    auto* const row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(kSpectrumBins - 1 - b)));
    for (int c = 0; c < columns; ++c) {
      row[c] = ColourOf(1.0 - (loudest - levelAt(c, b)) / kShownRangeDb);
    }
  }
  painter.drawImage(rect, image);
}

// y of a frequency; each bin's row is centred on its frequency.
double YOf(const QRect& lane, double hz) {
  const double binHeight = lane.height() / static_cast<double>(kSpectrumBins);
  return lane.bottom() + 1 - binHeight / 2 - hz / SpectrumBinHz(1) * binHeight;
}

// Both tones dashed; the decision's boundary solid, a light line inside a
// dark one, so that it shows on dark and on bright spectra alike.
void DrawToneLines(QPainter& painter, const QRect& lane) {
  painter.setPen(QPen(kToneLine, 1, Qt::DashLine));
  for (const double hz : {kOneToneHz, kZeroToneHz}) {
    painter.drawLine(QPointF(lane.left(), YOf(lane, hz)), QPointF(lane.right(), YOf(lane, hz)));
  }
  const double boundary = YOf(lane, kBoundaryHz);
  painter.setPen(QPen(kBoundaryHalo, 3));
  painter.drawLine(QPointF(lane.left(), boundary), QPointF(lane.right(), boundary));
  painter.setPen(QPen(kBoundaryLine, 1));
  painter.drawLine(QPointF(lane.left(), boundary), QPointF(lane.right(), boundary));
}

void DrawFrequencyAxis(QPainter& painter, const QRect& lane) {
  DrawToneLines(painter, lane);
  painter.setPen(kAxisText);
  const QFontMetrics metrics(painter.font());
  for (const double hz : {0.0, 1200.0, 1800.0, 3000.0}) {
    const QString text = hz == 0 ? QStringLiteral("0 Hz") : QString::number(hz);
    const double y = std::clamp(YOf(lane, hz), lane.top() + metrics.ascent() / 2.0,
                                lane.bottom() - metrics.descent() / 2.0);
    painter.drawText(QRectF(lane.left() - 44, y - 7, 40, 14), Qt::AlignRight | Qt::AlignVCenter,
                     text);
  }
}

// Each column of the rectangle the loudest of the waterfall's columns in it.
void DrawWaterfall(QPainter& painter, const QRect& rect, const ViewRange& view,
                   const Waterfall& waterfall) {
  const int width = rect.width();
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
  DrawSpectra(painter, rect, width, [&](int c, std::size_t b) {
    return levels[static_cast<std::size_t>(c) * kSpectrumBins + b];
  });
}

}  // namespace

double FrequencyAtY(const QRect& lane, int y) {
  const double binHeight = lane.height() / static_cast<double>(kSpectrumBins);
  return (lane.bottom() + 1 - binHeight / 2 - y) / binHeight * SpectrumBinHz(1);
}

void PaintSpectra(QPainter& painter, const QRect& rect, const ViewRange& view, SampleFile& file,
                  const Waterfall& waterfall) {
  const int width = rect.width();
  if (width <= 0) return;
  if (view.span / width <= kWaterfallColumnSamples || waterfall.columns() == 0) {
    // A spectrum for every second pixel: the window's 512 samples blur
    // finer steps anyway.
    const int columns = std::max(1, width / 2);
    const Spectrogram spectrogram = SpectrogramOf(file, view.start, view.end(), columns);
    DrawSpectra(painter, rect, columns,
                [&](int c, std::size_t b) { return spectrogram.At(c, b); });
  } else {
    DrawWaterfall(painter, rect, view, waterfall);
  }
}

void PaintSpectrogramLane(QPainter& painter, const QRect& lane, const ViewRange& view,
                          SampleFile& file, const Waterfall& waterfall) {
  PaintSpectra(painter, lane, view, file, waterfall);
  DrawFrequencyAxis(painter, lane);
}

void DrawWaterfallScale(QPainter& painter, const QRect& rect, const QRect& labels) {
  DrawToneLines(painter, rect);
  // Ticks at every kHz on the edge, and in the label column the scale's
  // ends: too little room for every figure.
  painter.setPen(kAxisText);
  for (int khz = 0; khz <= 4; ++khz) {
    const double y = std::clamp(YOf(rect, khz * 1000.0), static_cast<double>(rect.top()),
                                static_cast<double>(rect.bottom()));
    painter.drawLine(QPointF(rect.left() - 4, y), QPointF(rect.left() - 1, y));
  }
  QFont small = painter.font();
  small.setPixelSize(std::clamp(rect.height() / 3, 7, 10));
  painter.save();
  painter.setFont(small);
  const QRect column = labels.adjusted(0, 0, -6, 0);
  painter.drawText(column, Qt::AlignRight | Qt::AlignTop, QStringLiteral("4 kHz"));
  painter.drawText(column, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("0"));
  painter.restore();
}
