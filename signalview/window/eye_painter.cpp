#include "signalview/window/eye_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "demodulator/stages/slicer.h"
#include "signalview/analysis/number_text.h"

namespace {

using drawing::Colour;
using drawing::Point;
using drawing::Rect;

constexpr int kAxisWidth = 36;
constexpr int kCaptionHeight = 60;
constexpr Colour kBackground{0xFF, 0xFF, 0xFF};
constexpr std::uint32_t kPlotBackground = 0x101420;
constexpr Colour kSlicingColour{0xFF, 0x40, 0x40};
constexpr Colour kInstantColour{0xFF, 0xFF, 0xFF, 0x80};
constexpr Colour kText{0x40, 0x40, 0x40};
constexpr char kOpeningMeaning[] =
    "opening: the gap between the 1 and the 0 bits' levels at the instant; 100 % is a clean signal";

double YOfLevel(const Rect& plot, double level) {
  return plot.top + plot.height - (level - kEyeLowestLevel) * plot.height /
                                      static_cast<double>(kEyeHighestLevel - kEyeLowestLevel + 1);
}

std::uint32_t Rgb(double red, double green, double blue) {
  return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(blue);
}

}  // namespace

std::string EyeCaption(const EyeDiagram& eye) {
  if (eye.bits == 0) return "no bits";
  return std::to_string(eye.bits) + " bits, opening " +
         Format("%.0f", std::round(eye.Opening() * 100)) + " %";
}

void PaintEyeDiagram(drawing::Canvas& canvas, Rect area, const EyeDiagram& eye,
                     const std::string& what) {
  canvas.FillRect(area, kBackground);
  canvas.SetFontPoints(8, false);
  canvas.SetPen(kText, 1);
  canvas.DrawTextIn({area.left + 4, area.top + 2, area.width - 8, area.height - 2},
                    "eye diagram, " + what + "\n" + EyeCaption(eye) + "\n" + kOpeningMeaning,
                    drawing::kAlignLeft | drawing::kAlignTop | drawing::kWordWrap);
  Rect plot{area.left + kAxisWidth, area.top + kCaptionHeight, area.width - kAxisWidth - 6,
            area.height - kCaptionHeight - 18};
  if (plot.width <= 0 || plot.height <= 0) return;
  // No taller than wide: a tall eye says no more.
  if (plot.height > plot.width) {
    plot.top += std::floor((plot.height - plot.width) / 2);
    plot.height = plot.width;
  }
  std::uint32_t most = 0;
  for (const std::uint32_t count : eye.counts) most = std::max(most, count);
  std::vector<std::uint32_t> image(static_cast<std::size_t>(kEyeColumns) * kEyeRows,
                                   kPlotBackground);
  const double scale = std::log1p(static_cast<double>(std::max<std::uint32_t>(most, 1)));
  for (int row = 0; row < kEyeRows; ++row) {
    std::uint32_t* const line = image.data() + static_cast<std::size_t>(kEyeRows - 1 - row) * kEyeColumns;
    for (int column = 0; column < kEyeColumns; ++column) {
      const std::uint32_t count = eye.At(column, row);
      if (count == 0) continue;
      const double share = std::log1p(static_cast<double>(count)) / scale;
      line[column] = Rgb(40 + 215 * share, 200 * share + 55, 90 + 60 * share);
    }
  }
  canvas.DrawImage(plot, image.data(), kEyeColumns, kEyeRows);
  const double right = plot.left + plot.width;
  const double bottom = plot.top + plot.height;
  const double slicingY = YOfLevel(plot, kSlicingLevel);
  canvas.SetPen(kSlicingColour, 1, drawing::Stroke::kDashed);
  canvas.DrawLine({plot.left, slicingY}, {right, slicingY});
  canvas.SetPen(kInstantColour, 1, drawing::Stroke::kDotted);
  const double middle = plot.left + plot.width * (kEyeReach + 0.5) / kEyeColumns;
  canvas.DrawLine({middle, plot.top}, {middle, bottom});
  canvas.SetPen(kText, 1);
  for (const int level : {0, static_cast<int>(kSlicingLevel), 1022}) {
    canvas.DrawTextIn({area.left, YOfLevel(plot, level) - 7, kAxisWidth - 4, 14},
                      std::to_string(level), drawing::kAlignRight | drawing::kAlignVCentre);
  }
  const Rect axis{plot.left, bottom + 2, plot.width, 14};
  canvas.DrawTextIn(axis, "-1 bit", drawing::kAlignLeft | drawing::kAlignVCentre);
  canvas.DrawTextIn(axis, "instant", drawing::kAlignHCentre | drawing::kAlignVCentre);
  canvas.DrawTextIn(axis, "+1 bit", drawing::kAlignRight | drawing::kAlignVCentre);
}
