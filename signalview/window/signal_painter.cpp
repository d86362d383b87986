#include "signalview/window/signal_painter.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdio>
#include <map>

#include "demodulator/stages/slicer.h"
#include "signalview/report/report_text.h"

namespace {

constexpr int kLabelWidth = 110;
constexpr int kTimeAxisHeight = 16;
constexpr int kLowestLevel = -80;
constexpr int kHighestLevel = 1102;

const QColor kBackground(0xFF, 0xFF, 0xFF);
const QColor kLaneShade(0xF4, 0xF6, 0xF8);
const QColor kSeparator(0xD0, 0xD4, 0xD8);
const QColor kLabel(0x40, 0x40, 0x40);
const QColor kSamplesColour(0x1F, 0x4E, 0xA0);
const QColor kMarksColour(0x80, 0x30, 0xA0);
const QColor kHeldColour(0x10, 0x80, 0x80);
const QColor kGateColour(0x30, 0x60, 0x30);
const QColor kLevelColour(0x00, 0x70, 0x30);
const QColor kSlicingColour(0xD0, 0x20, 0x20);
const QColor kDecisionColour(0xD0, 0x70, 0x00);
const QColor kBitColour(0x20, 0x20, 0x20);
const QColor kByteFill(0xDD, 0xEE, 0xFF);
const QColor kEndColour(0x00, 0x99, 0x33);
const QColor kCutColour(0xCC, 0x22, 0x22);
const QColor kDetailStretch(0xFF, 0xD0, 0x40, 0x70);

enum Lane { kSamples, kMarks, kHeld, kGate, kLevel, kDecisions, kBits, kFrames, kLaneCount };

const char* const kLaneNames[kLaneCount] = {"samples",   "zero crossings", "stretched",
                                            "gate",      "filter level",   "slicer",
                                            "bit clock", "frames"};
const int kLaneWeights[kLaneCount] = {6, 2, 2, 2, 6, 2, 3, 3};

QRect LaneRect(const QRect& plot, Lane lane) {
  int total = 0;
  for (const int weight : kLaneWeights) total += weight;
  int above = 0;
  for (int k = 0; k < lane; ++k) above += kLaneWeights[k];
  const int top = plot.top() + plot.height() * above / total;
  const int bottom = plot.top() + plot.height() * (above + kLaneWeights[lane]) / total;
  return QRect(plot.left(), top, plot.width(), bottom - top).adjusted(0, 2, 0, -2);
}

double XOf(const QRect& plot, const ViewRange& view, double sample) {
  return plot.left() +
         (sample - static_cast<double>(view.start)) * plot.width() / static_cast<double>(view.span);
}

QString Seconds(double samples) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f s", samples / kSampleRate);
  return QString::fromLatin1(text);
}

// Per column of the plot, the samples it covers: at least one, so that a
// deep zoom shows each sample as a step.
struct Columns {
  const QRect& plot;
  const ViewRange& view;
  std::int64_t First(int column) const { return view.start + view.span * column / plot.width(); }
  std::int64_t End(int column) const {
    return std::max(First(column) + 1, view.start + view.span * (column + 1) / plot.width());
  }
};

// A trace drawn column by column from its lowest to its highest value,
// joined to the column before; `valueAt(sample)` maps into the lane.
template <typename ValueAt>
void DrawColumns(QPainter& painter, const QRect& lane, const Columns& columns, std::int64_t limit,
                 const QColor& colour, ValueAt valueAt) {
  painter.setPen(colour);
  bool havePrevious = false;
  double previous = 0;
  for (int column = 0; column < columns.plot.width(); ++column) {
    const std::int64_t first = columns.First(column);
    const std::int64_t end = std::min(columns.End(column), limit);
    if (first >= end) break;
    double low = valueAt(first);
    double high = low;
    for (std::int64_t s = first + 1; s < end; ++s) {
      const double value = valueAt(s);
      low = std::min(low, value);
      high = std::max(high, value);
    }
    if (havePrevious) {
      low = std::min(low, previous);
      high = std::max(high, previous);
    }
    previous = valueAt(end - 1);
    havePrevious = true;
    const int x = columns.plot.left() + column;
    painter.drawLine(x, lane.bottom() - static_cast<int>(low * lane.height()), x,
                     lane.bottom() - static_cast<int>(high * lane.height()));
  }
}

void DrawLaneFrames(QPainter& painter, const QRect& area, const QRect& plot) {
  painter.fillRect(area, kBackground);
  painter.setFont(QFont(painter.font().family(), 8));
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const QRect rect = LaneRect(plot, static_cast<Lane>(lane));
    if (lane % 2 == 0) painter.fillRect(rect, kLaneShade);
    painter.setPen(kSeparator);
    painter.drawLine(area.left(), rect.bottom() + 2, area.right(), rect.bottom() + 2);
    painter.setPen(kLabel);
    painter.drawText(QRect(area.left() + 4, rect.top(), kLabelWidth - 8, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kLaneNames[lane]));
  }
}

void DrawTimeAxis(QPainter& painter, const QRect& area, const QRect& plot, const ViewRange& view) {
  painter.setPen(kLabel);
  const QRect axis(plot.left() + 2, area.top(), plot.width() - 4, kTimeAxisHeight);
  painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter,
                   Seconds(static_cast<double>(view.start)));
  painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter,
                   Seconds(static_cast<double>(view.end())));
  painter.drawText(axis, Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("%1 samples").arg(view.span));
}

// The envelope of the blocks from `first` to `end`, as a fraction of full scale.
std::pair<double, double> EnvelopeOf(const RecordingAnalysis& analysis, std::int64_t first,
                                     std::int64_t end) {
  const std::size_t firstBlock =
      static_cast<std::size_t>(first / static_cast<std::int64_t>(kBlockSamples));
  const std::size_t endBlock =
      std::min(analysis.envelope.size(),
               static_cast<std::size_t>((end + static_cast<std::int64_t>(kBlockSamples) - 1) /
                                        static_cast<std::int64_t>(kBlockSamples)));
  std::int32_t low = 0;
  std::int32_t high = 0;
  for (std::size_t b = firstBlock; b < endBlock; ++b) {
    low = std::min(low, analysis.envelope[b].low);
    high = std::max(high, analysis.envelope[b].high);
  }
  return {low / 2147483648.0, high / 2147483648.0};
}

double PeakOf(const RecordingAnalysis& analysis, std::int64_t first, std::int64_t end) {
  const auto [low, high] = EnvelopeOf(analysis, first, end);
  return std::max({-low, high, 1e-9});
}

void DrawEnvelope(QPainter& painter, const QRect& lane, const QRect& plot, const ViewRange& view,
                  const RecordingAnalysis& analysis) {
  const double peak = PeakOf(analysis, view.start, view.end());
  painter.setPen(kSamplesColour);
  const Columns columns{plot, view};
  for (int column = 0; column < plot.width(); ++column) {
    const std::int64_t first = columns.First(column);
    if (first >= analysis.sampleCount) break;
    const auto [low, high] = EnvelopeOf(analysis, first, columns.End(column));
    const int x = plot.left() + column;
    const double middle = lane.center().y();
    const double half = lane.height() / 2.0;
    painter.drawLine(x, static_cast<int>(middle - high / peak * half), x,
                     static_cast<int>(middle - low / peak * half));
  }
}

// One mark per column at most, and numbers where they have room: an hour
// holds tens of thousands of frames.
void DrawFrameMarks(QPainter& painter, const QRect& lane, const QRect& plot, const ViewRange& view,
                    const RecordingAnalysis& analysis, bool numbered) {
  const std::vector<Frame>& frames = analysis.frames;
  const auto first = std::lower_bound(
      frames.begin(), frames.end(), view.start,
      [](const Frame& frame, std::int64_t sample) { return frame.startSample < sample; });
  int lastColumn = -1;
  double lastLabel = -1e9;
  for (auto frame = first; frame != frames.end() && frame->startSample < view.end(); ++frame) {
    const double x = XOf(plot, view, static_cast<double>(frame->startSample));
    const int column = static_cast<int>(x);
    if (column == lastColumn) continue;
    lastColumn = column;
    painter.setPen(QPen(frame->ended ? kEndColour : kCutColour, 2));
    painter.drawLine(QPointF(x, lane.top()), QPointF(x, lane.bottom()));
    if (numbered && x - lastLabel >= 40) {
      painter.drawText(QPointF(x + 3, lane.top() + 11),
                       QString::number(frame - frames.begin() + 1));
      lastLabel = x;
    }
  }
}

class TracedStretch {
 public:
  TracedStretch(DetailCache& cache, const ViewRange& view) {
    const auto [first, end] = cache.StretchesCovering(view.start, view.end());
    first_ = first;
    for (std::size_t c = first; c < end; ++c) traces_.push_back(&cache.Stretch(c));
    // Bytes that began in the stretch before need its bits' instants.
    if (first > 0) AddBits(cache.Stretch(first - 1));
    for (const StageTrace* trace : traces_) AddBits(*trace);
  }

  const StageTrace& At(std::int64_t sample, std::size_t* offset) const {
    const std::size_t index =
        static_cast<std::size_t>(sample / static_cast<std::int64_t>(kCheckpointSamples)) - first_;
    *offset = static_cast<std::size_t>(sample % static_cast<std::int64_t>(kCheckpointSamples));
    return *traces_[std::min(index, traces_.size() - 1)];
  }

  std::int64_t end() const {
    if (traces_.empty()) return 0;
    const StageTrace& last = *traces_.back();
    return last.firstSample + static_cast<std::int64_t>(last.samples.size());
  }

  const std::vector<const StageTrace*>& traces() const { return traces_; }

  // The sampling instant of a bit, or -1 when it lies outside.
  std::int64_t BitSample(std::int64_t index) const {
    const auto found = bitSamples_.find(index);
    return found == bitSamples_.end() ? -1 : found->second;
  }

 private:
  void AddBits(const StageTrace& trace) {
    for (const TracedBit& bit : trace.bits) bitSamples_[bit.index] = bit.sample;
  }

  std::size_t first_ = 0;
  std::vector<const StageTrace*> traces_;
  std::map<std::int64_t, std::int64_t> bitSamples_;
};

void DrawFlagLane(QPainter& painter, const QRect& lane, const Columns& columns,
                  const TracedStretch& traced, std::vector<std::uint8_t> StageTrace::*flags,
                  const QColor& colour) {
  DrawColumns(painter, lane.adjusted(0, 2, 0, -2), columns, traced.end(), colour,
              [&](std::int64_t s) {
                std::size_t offset = 0;
                return static_cast<double>((traced.At(s, &offset).*flags)[offset]);
              });
}

void DrawBitsAndFrames(QPainter& painter, const QRect& bitLane, const QRect& frameLane,
                       const QRect& plot, const ViewRange& view, const TracedStretch& traced,
                       const RecordingAnalysis& analysis) {
  const double pixelsPerBit =
      static_cast<double>(kSamplesPerBit) * plot.width() / static_cast<double>(view.span);
  painter.setFont(QFont(painter.font().family(), 8));
  for (const StageTrace* trace : traced.traces()) {
    for (const TracedBit& bit : trace->bits) {
      const double x = XOf(plot, view, static_cast<double>(bit.sample));
      if (x < plot.left() || x > plot.right()) continue;
      painter.setPen(kBitColour);
      painter.drawLine(QPointF(x, bitLane.top()),
                       QPointF(x, bitLane.top() + bitLane.height() / 3.0));
      if (pixelsPerBit >= 9) {
        painter.drawText(
            QRectF(x - 8, bitLane.top() + bitLane.height() / 3.0, 16, bitLane.height() * 2 / 3.0),
            Qt::AlignCenter, QString::number(bit.value));
      }
    }
  }
  const QFontMetrics metrics(painter.font());
  for (const StageTrace* trace : traced.traces()) {
    for (const TracedByte& byte : trace->bytes) {
      const std::int64_t first = traced.BitSample(byte.firstBit);
      const std::int64_t last = traced.BitSample(byte.firstBit + 7);
      if (first < 0 || last < 0) continue;
      const double left = XOf(plot, view, static_cast<double>(first) - kSamplesPerBit / 2.0);
      const double right = XOf(plot, view, static_cast<double>(last) + kSamplesPerBit / 2.0);
      if (right < plot.left() || left > plot.right()) continue;
      const QRectF box(left, frameLane.top() + 2, right - left, frameLane.height() / 2.0);
      painter.fillRect(box, kByteFill);
      painter.setPen(kSamplesColour);
      painter.drawRect(box);
      const QString hex = QString::fromStdString(HexBytes({byte.value}));
      if (box.width() > metrics.horizontalAdvance(hex) + 2)
        painter.drawText(box, Qt::AlignCenter, hex);
      if (byte.endsFrame) {
        painter.setPen(kEndColour);
        painter.drawText(QRectF(right + 2, box.top(), 40, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("END"));
      }
    }
    for (const std::int64_t sync : trace->syncWords) {
      const std::int64_t first = traced.BitSample(sync);
      if (first < 0) continue;
      const double x = XOf(plot, view, static_cast<double>(first) - kSamplesPerBit / 2.0);
      painter.setPen(QPen(kEndColour, 2));
      painter.drawLine(QPointF(x, frameLane.top()), QPointF(x, frameLane.bottom()));
      painter.drawText(QPointF(x + 3, frameLane.bottom() - 2), QStringLiteral("sync"));
    }
  }
  // A frame that the end of the input cut off.
  if (!analysis.frames.empty() && !analysis.frames.back().ended &&
      view.end() >= analysis.sampleCount) {
    const double x = XOf(plot, view, static_cast<double>(analysis.sampleCount));
    painter.setPen(QPen(kCutColour, 2));
    painter.drawLine(QPointF(x - 1, frameLane.top()), QPointF(x - 1, frameLane.bottom()));
    painter.drawText(
        QRectF(x - 36, frameLane.top() + frameLane.height() / 2.0, 32, frameLane.height() / 2.0),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("CUT"));
  }
}

}  // namespace

QRect DetailPlotArea(const QRect& area) {
  return area.adjusted(kLabelWidth, kTimeAxisHeight, -4, 0);
}

QRect OverviewPlotArea(const QRect& area) {
  return area.adjusted(kLabelWidth, 2, -4, -kTimeAxisHeight);
}

std::int64_t SampleAtX(const QRect& plot, const ViewRange& view, int x) {
  return view.start + view.span * (x - plot.left()) / std::max(1, plot.width());
}

void PaintPlaceholder(QPainter& painter, const QRect& area, const QString& text) {
  painter.fillRect(area, kBackground);
  painter.setPen(kLabel);
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void PaintOverview(QPainter& painter, const QRect& area, const RecordingAnalysis& analysis,
                   const ViewRange& detail) {
  painter.fillRect(area, kLaneShade);
  const QRect plot = OverviewPlotArea(area);
  painter.setPen(kLabel);
  painter.setFont(QFont(painter.font().family(), 8));
  painter.drawText(QRect(area.left() + 4, plot.top(), kLabelWidth - 8, plot.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("whole recording"));
  const ViewRange whole = WholeRecording(analysis.sampleCount);
  DrawEnvelope(painter, plot, plot, whole, analysis);
  DrawFrameMarks(painter, plot, plot, whole, analysis, false);
  const double left = XOf(plot, whole, static_cast<double>(detail.start));
  const double right = XOf(plot, whole, static_cast<double>(detail.end()));
  const QRectF stretch(left, plot.top(), std::max(2.0, right - left), plot.height());
  painter.fillRect(stretch, kDetailStretch);
  painter.setPen(kDecisionColour);
  painter.drawRect(stretch);
  painter.setPen(kLabel);
  const QRect axis(plot.left(), plot.bottom() + 1, plot.width(), kTimeAxisHeight);
  painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter, Seconds(0));
  painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter,
                   Seconds(static_cast<double>(analysis.sampleCount)));
  painter.drawText(axis, Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("%1 frames").arg(analysis.frames.size()));
}

void PaintDetail(QPainter& painter, const QRect& area, const RecordingAnalysis& analysis,
                 DetailCache& cache, const ViewRange& view) {
  const QRect plot = DetailPlotArea(area);
  DrawLaneFrames(painter, area, plot);
  DrawTimeAxis(painter, area, plot, view);
  if (analysis.sampleCount == 0 || plot.width() <= 0) return;
  const Columns columns{plot, view};
  if (view.span > kWidestTracedSpan) {
    DrawEnvelope(painter, LaneRect(plot, kSamples), plot, view, analysis);
    DrawFrameMarks(painter, LaneRect(plot, kFrames), plot, view, analysis, true);
    painter.setPen(kLabel);
    const QRect stages = LaneRect(plot, kMarks).united(LaneRect(plot, kBits));
    painter.drawText(stages, Qt::AlignCenter,
                     QStringLiteral("Zoom in to %1 or less to see every stage")
                         .arg(Seconds(static_cast<double>(kWidestTracedSpan))));
    return;
  }
  const TracedStretch traced(cache, view);
  const std::int64_t limit = traced.end();
  const auto sampleAt = [&](std::int64_t s) {
    std::size_t offset = 0;
    return traced.At(s, &offset).samples[offset];
  };
  const double peak = PeakOf(analysis, view.start, view.end());
  const QRect samples = LaneRect(plot, kSamples);
  painter.setPen(kSeparator);
  painter.drawLine(plot.left(), samples.center().y(), plot.right(), samples.center().y());
  DrawColumns(painter, samples, columns, limit, kSamplesColour,
              [&](std::int64_t s) { return 0.5 + sampleAt(s) / 2147483648.0 / peak / 2; });
  DrawFlagLane(painter, LaneRect(plot, kMarks), columns, traced, &StageTrace::marks, kMarksColour);
  DrawFlagLane(painter, LaneRect(plot, kHeld), columns, traced, &StageTrace::held, kHeldColour);
  DrawFlagLane(painter, LaneRect(plot, kGate), columns, traced, &StageTrace::gate, kGateColour);
  const QRect level = LaneRect(plot, kLevel);
  const auto levelShare = [](double value) {
    return (value - kLowestLevel) / static_cast<double>(kHighestLevel - kLowestLevel);
  };
  const int slicingY =
      level.bottom() - static_cast<int>(levelShare(kSlicingLevel) * level.height());
  painter.setPen(QPen(kSlicingColour, 1, Qt::DashLine));
  painter.drawLine(plot.left(), slicingY, plot.right(), slicingY);
  painter.drawText(QPoint(plot.right() - 24, slicingY - 2), QStringLiteral("300"));
  DrawColumns(painter, level, columns, limit, kLevelColour, [&](std::int64_t s) {
    std::size_t offset = 0;
    return levelShare(traced.At(s, &offset).levels[offset]);
  });
  DrawFlagLane(painter, LaneRect(plot, kDecisions), columns, traced, &StageTrace::decisions,
               kDecisionColour);
  DrawBitsAndFrames(painter, LaneRect(plot, kBits), LaneRect(plot, kFrames), plot, view, traced,
                    analysis);
}
