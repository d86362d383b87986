#include "signalview/window/verdict_painter.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

const QColor kHintGround(0xFF, 0xF1, 0xE0);
const QColor kCalmGround(0xE8, 0xF5, 0xEA);
const QColor kText(0x20, 0x20, 0x20);
const QColor kRule(0xD0, 0xD4, 0xD8);
constexpr int kSmallestPoints = 6;
constexpr int kNameWidth = 170;
constexpr int kWhereWidth = 150;
constexpr int kPad = 4;

// Draws with the largest font from the painter's down that fits `area`:
// `layout(draw)` returns the height it takes, and draws only when asked.
template <typename Layout>
void Fitted(QPainter& painter, const QRect& area, Layout layout) {
  QFont font = painter.font();
  int points = std::max(font.pointSize(), kSmallestPoints);
  for (; points > kSmallestPoints; --points) {
    font.setPointSize(points);
    painter.setFont(font);
    if (layout(false) <= area.height()) break;
  }
  font.setPointSize(points);
  painter.setFont(font);
  painter.save();
  painter.setClipRect(area);
  layout(true);
  painter.restore();
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

}  // namespace

namespace {

// The verdict's rows from the top of `area` in the painter's font: the
// height they take; drawn only when `draw`.
int LayOutVerdict(QPainter& painter, const QRect& area, const std::vector<VerdictLine>& lines,
                  bool draw) {
  const QFont plain = painter.font();
  const QFont bold = Bold(plain);
  const QFontMetrics plainMetrics(plain);
  const QFontMetrics boldMetrics(bold);
  int y = area.top() + kPad;
  if (draw) {
    painter.setPen(kText);
    painter.setFont(bold);
    painter.drawText(QRect(area.left() + 8, y, area.width() - 16, boldMetrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Verdict"));
  }
  y += boldMetrics.height() + 2;
  const int left = area.left() + 8;
  for (const VerdictLine& line : lines) {
    const QString text = QString::fromStdString(line.text);
    if (line.name.empty()) {
      const QRect box(left, y, area.width() - 16, 1000);
      if (draw) {
        painter.setFont(bold);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
      }
      y += boldMetrics.boundingRect(box, Qt::TextWordWrap, text).height() + 2;
      continue;
    }
    const QString name = QString::fromStdString(line.name);
    const QRect nameBox(left, y, kNameWidth - 6, 1000);
    const QRect whereBox(left + kNameWidth, y, kWhereWidth - 6, 1000);
    const QRect sentence(left + kNameWidth + kWhereWidth, y,
                         area.right() - 8 - (left + kNameWidth + kWhereWidth), 1000);
    if (draw) {
      painter.setFont(bold);
      painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name);
      painter.setFont(plain);
      painter.drawText(whereBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       QString::fromStdString(line.where));
      painter.drawText(sentence, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    y += std::max({plainMetrics.boundingRect(sentence, Qt::TextWordWrap, text).height(),
                   boldMetrics.boundingRect(nameBox, Qt::TextWordWrap, name).height(),
                   plainMetrics.boundingRect(whereBox, Qt::TextWordWrap,
                                             QString::fromStdString(line.where))
                       .height()}) +
         2;
  }
  painter.setFont(plain);
  return y - area.top() + kPad;
}

}  // namespace

int VerdictHeight(QPainter& painter, int width, const std::vector<VerdictLine>& lines) {
  return LayOutVerdict(painter, QRect(0, 0, width, 100000), lines, false);
}

void PaintVerdict(QPainter& painter, const QRect& area, const std::vector<VerdictLine>& lines) {
  const bool calm = lines.size() == 1 && lines.front().name.empty();
  painter.fillRect(area, calm ? kCalmGround : kHintGround);
  const QFont base = painter.font();
  Fitted(painter, area,
         [&](bool draw) { return LayOutVerdict(painter, area, lines, draw); });
  painter.setFont(base);
}

void PaintFigures(QPainter& painter, const QRect& area,
                  const std::vector<FigureSection>& sections) {
  painter.fillRect(area, Qt::white);
  painter.setPen(kRule);
  painter.drawLine(area.topLeft(), area.topRight());
  // Signal | Tones, Timing | Recording, Frames: about as long each.
  const std::size_t firstOf[] = {0, 1, 3, sections.size()};
  constexpr int kColumns = 3;
  const int columnWidth = area.width() / kColumns;
  const QFont base = painter.font();
  Fitted(painter, area, [&](bool draw) {
    const QFont plain = painter.font();
    const QFont bold = Bold(plain);
    const QFontMetrics plainMetrics(plain);
    const QFontMetrics boldMetrics(bold);
    int tallest = 0;
    for (int column = 0; column < kColumns; ++column) {
      const int left = area.left() + column * columnWidth + 8;
      int y = area.top() + kPad;
      for (std::size_t s = firstOf[column]; s < std::min(firstOf[column + 1], sections.size());
           ++s) {
        const FigureSection& section = sections[s];
        if (draw) {
          painter.setPen(kText);
          painter.setFont(bold);
          painter.drawText(QRect(left, y, columnWidth - 16, boldMetrics.height()),
                           Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(section.heading));
        }
        y += boldMetrics.height();
        for (const std::string& line : section.lines) {
          const QRect box(left + 8, y, columnWidth - 24, 10000);
          const QString text = QString::fromStdString(line);
          const QRect used = plainMetrics.boundingRect(box, Qt::TextWordWrap, text);
          if (draw) {
            painter.setFont(plain);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
          }
          y += used.height();
        }
        y += 4;
      }
      tallest = std::max(tallest, y - area.top());
    }
    if (draw) painter.setFont(plain);
    return tallest;
  });
  painter.setFont(base);
}
