#include "signalview/window/verdict_painter.h"

#include <algorithm>
#include <cmath>

namespace {

using drawing::Canvas;
using drawing::Colour;
using drawing::Rect;

constexpr Colour kHintGround{0xFF, 0xF1, 0xE0};
constexpr Colour kCalmGround{0xE8, 0xF5, 0xEA};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF};
constexpr Colour kText{0x20, 0x20, 0x20};
constexpr Colour kRule{0xD0, 0xD4, 0xD8};
constexpr int kSmallestPoints = 6;
constexpr double kNameWidth = 170;
constexpr double kWhereWidth = 150;
constexpr double kPad = 4;
constexpr unsigned kWrapped = drawing::kAlignLeft | drawing::kAlignTop | drawing::kWordWrap;
constexpr unsigned kOneLine = drawing::kAlignLeft | drawing::kAlignTop;

// A line of text in the canvas's font, on whole pixels.
double LineHeight(Canvas& canvas) {
  const drawing::FontMetrics metrics = canvas.Metrics();
  return std::floor(metrics.ascent + metrics.descent + 0.5);
}

double WrappedHeight(Canvas& canvas, Rect box, const std::string& text) {
  return canvas.MeasureTextIn(box, text, kWrapped).height;
}

// Draws with the largest font from the canvas's down that fits `area`:
// `layout(points, draw)` returns the height it takes in a plain font of
// `points`, and draws only when asked.
template <typename Layout>
void Fitted(Canvas& canvas, const Rect& area, Layout layout) {
  int points = std::max(static_cast<int>(std::lround(canvas.FontPoints())), kSmallestPoints);
  for (; points > kSmallestPoints; --points) {
    if (layout(points, false) <= area.height) break;
  }
  canvas.Save();
  canvas.ClipTo(area);
  layout(points, true);
  canvas.Restore();
}

// The verdict's rows from the top of `area` in a font of `points`: the
// height they take; drawn only when `draw`.
double LayOutVerdict(Canvas& canvas, const Rect& area, const std::vector<VerdictLine>& lines,
                     int points, bool draw) {
  canvas.SetFontPoints(points, true);
  const double boldHeight = LineHeight(canvas);
  double y = area.top + kPad;
  if (draw) {
    canvas.SetPen(kText, 1);
    canvas.DrawTextIn({area.left + 8, y, area.width - 16, boldHeight}, "Verdict", kOneLine);
  }
  y += boldHeight + 2;
  const double left = area.left + 8;
  for (const VerdictLine& line : lines) {
    if (line.name.empty()) {
      const Rect box{left, y, area.width - 16, 1000};
      canvas.SetFontPoints(points, true);
      if (draw) canvas.DrawTextIn(box, line.text, kWrapped);
      y += WrappedHeight(canvas, box, line.text) + 2;
      continue;
    }
    const Rect nameBox{left, y, kNameWidth - 6, 1000};
    const Rect whereBox{left + kNameWidth, y, kWhereWidth - 6, 1000};
    const double sentenceLeft = left + kNameWidth + kWhereWidth;
    const Rect sentence{sentenceLeft, y, area.left + area.width - 1 - 8 - sentenceLeft, 1000};
    canvas.SetFontPoints(points, true);
    if (draw) canvas.DrawTextIn(nameBox, line.name, kWrapped);
    const double nameHeight = WrappedHeight(canvas, nameBox, line.name);
    canvas.SetFontPoints(points, false);
    if (draw) {
      canvas.DrawTextIn(whereBox, line.where, kWrapped);
      canvas.DrawTextIn(sentence, line.text, kWrapped);
    }
    y += std::max({WrappedHeight(canvas, sentence, line.text), nameHeight,
                   WrappedHeight(canvas, whereBox, line.where)}) +
         2;
  }
  canvas.SetFontPoints(points, false);
  return y - area.top + kPad;
}

}  // namespace

double VerdictHeight(Canvas& canvas, double width, const std::vector<VerdictLine>& lines) {
  const double points = canvas.FontPoints();
  const double height = LayOutVerdict(canvas, {0, 0, width, 100000}, lines,
                                      static_cast<int>(std::lround(points)), false);
  canvas.SetFontPoints(points, false);
  return height;
}

void PaintVerdict(Canvas& canvas, Rect area, const std::vector<VerdictLine>& lines) {
  const bool calm = lines.size() == 1 && lines.front().name.empty();
  canvas.FillRect(area, calm ? kCalmGround : kHintGround);
  const double base = canvas.FontPoints();
  Fitted(canvas, area, [&](int points, bool draw) {
    return LayOutVerdict(canvas, area, lines, points, draw);
  });
  canvas.SetFontPoints(base, false);
}

void PaintFigures(Canvas& canvas, Rect area, const std::vector<FigureSection>& sections) {
  canvas.FillRect(area, kWhite);
  canvas.SetPen(kRule, 1);
  canvas.DrawLine({area.left, area.top}, {area.left + area.width - 1, area.top});
  // Signal | Tones, Timing | Recording, Frames: about as long each.
  const std::size_t firstOf[] = {0, 1, 3, sections.size()};
  constexpr int kColumns = 3;
  const double columnWidth = std::floor(area.width / kColumns);
  const double base = canvas.FontPoints();
  Fitted(canvas, area, [&](int points, bool draw) {
    canvas.SetFontPoints(points, true);
    const double boldHeight = LineHeight(canvas);
    double tallest = 0;
    for (int column = 0; column < kColumns; ++column) {
      const double left = area.left + column * columnWidth + 8;
      double y = area.top + kPad;
      for (std::size_t s = firstOf[column]; s < std::min(firstOf[column + 1], sections.size());
           ++s) {
        const FigureSection& section = sections[s];
        if (draw) {
          canvas.SetPen(kText, 1);
          canvas.SetFontPoints(points, true);
          canvas.DrawTextIn({left, y, columnWidth - 16, boldHeight}, section.heading, kOneLine);
        }
        y += boldHeight;
        canvas.SetFontPoints(points, false);
        for (const std::string& line : section.lines) {
          const Rect box{left + 8, y, columnWidth - 24, 10000};
          if (draw) canvas.DrawTextIn(box, line, kWrapped);
          y += WrappedHeight(canvas, box, line);
        }
        y += 4;
      }
      tallest = std::max(tallest, y - area.top);
    }
    canvas.SetFontPoints(points, false);
    return tallest;
  });
  canvas.SetFontPoints(base, false);
}
