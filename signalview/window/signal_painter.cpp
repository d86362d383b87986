#include "signalview/window/signal_painter.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "demodulator/stages/slicer.h"
#include "signalview/analysis/eye_diagram.h"
#include "signalview/drawing/canvas_qt.h"
#include "signalview/report/report_sections.h"
#include "signalview/report/report_text.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/eye_painter.h"
#include "signalview/window/spectrogram_painter.h"
#include "signalview/window/time_axis.h"

namespace {

constexpr int kLowestLevel = -80;
constexpr int kHighestLevel = 1102;
constexpr double kFullScale = 2147483648.0;
constexpr int kFrameStripHeight = 9;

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
const QColor kBitDensityColour(0x70, 0x70, 0x70);
const QColor kByteFill(0xDD, 0xEE, 0xFF);
// Marks and their words keep at least 4.5:1 against the white they sit on.
const QColor kEndColour(0x00, 0x7A, 0x29);
const QColor kDoubtfulColour(0x9A, 0x5B, 0x00);
const QColor kCutColour(0xCC, 0x22, 0x22);
const QColor kDcColour(0x90, 0x40, 0xC0);
const QColor kHintBand(0xFF, 0xF1, 0xE0);
const QColor kHintColour(0xA0, 0x40, 0x00);
constexpr int kHintBarHeight = 4;
// Where a pixel column holds more samples than this, flags are drawn as
// their density: a tone's crossings are 13 to 20 samples apart.
constexpr std::int64_t kDenseSamplesPerColumn = 8;
// Below this many pixels per bit, the bit clock's ticks are drawn as their
// density.
constexpr double kDensePixelsPerBit = 3;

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
    const bool hasAxis = lane == static_cast<int>(Lane::kSamples) ||
                         lane == static_cast<int>(Lane::kSpectrogram);
    painter.drawText(QRect(area.left() + 4, rect.top(), kLaneLabelWidth - 8, rect.height()),
                     (hasAxis ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft,
                     QString::fromLatin1(LaneName(static_cast<Lane>(lane))));
  }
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
  return {low / kFullScale, high / kFullScale};
}

double PeakOf(const RecordingAnalysis& analysis, std::int64_t first, std::int64_t end) {
  const auto [low, high] = EnvelopeOf(analysis, first, end);
  return std::max({-low, high, 1e-9});
}

// y of a fraction of full scale in the samples lane.
double YOfSample(const QRect& lane, double fraction, double scale) {
  return lane.center().y() - fraction / scale * (lane.height() / 2.0);
}

void DrawEnvelope(QPainter& painter, const QRect& lane, const QRect& plot, const ViewRange& view,
                  const RecordingAnalysis& analysis, double scale) {
  painter.setPen(kSamplesColour);
  const Columns columns{plot, view};
  for (int column = 0; column < plot.width(); ++column) {
    const std::int64_t first = columns.First(column);
    if (first >= analysis.sampleCount) break;
    const auto [low, high] = EnvelopeOf(analysis, first, columns.End(column));
    const int x = plot.left() + column;
    painter.drawLine(x, static_cast<int>(YOfSample(lane, high, scale)), x,
                     static_cast<int>(YOfSample(lane, low, scale)));
  }
}

QString Decibels(double fraction) {
  return QStringLiteral("%1 dBFS").arg(20 * std::log10(fraction), 0, 'f', 0);
}

// Fractions of full scale and dBFS at the top and bottom of the samples
// lane, lines at 0 and at the DC level, and at full scale when it is in
// the lane.
void DrawLevelAxis(QPainter& painter, const QRect& lane, double scale, const double* dc) {
  painter.setPen(kSeparator);
  painter.drawLine(lane.left(), lane.center().y(), lane.right(), lane.center().y());
  if (scale >= 1.0) {
    painter.setPen(QPen(kSlicingColour, 1, Qt::DashLine));
    painter.drawLine(lane.left(), lane.top(), lane.right(), lane.top());
    painter.drawLine(lane.left(), lane.bottom(), lane.right(), lane.bottom());
  }
  if (dc != nullptr) {
    const double y = YOfSample(lane, *dc, scale);
    painter.setPen(QPen(kDcColour, 1, Qt::DashLine));
    painter.drawLine(QPointF(lane.left(), y), QPointF(lane.right(), y));
  }
  painter.setPen(kLabel);
  const QRect labels(lane.left() - 62, lane.top(), 58, lane.height());
  const QString top = QStringLiteral("+%1").arg(scale, 0, 'g', 3);
  painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, top + u'\n' + Decibels(scale));
  painter.drawText(labels, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  painter.drawText(labels, Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("-%1").arg(scale, 0, 'g', 3));
}

// A figure on white at the right end of a lane's line, drawn over the
// trace so that the trace never hides it, and inside the plot: `y` is the
// line's, the box sits above it (or below where there is no room).
void DrawLineFigure(QPainter& painter, const QRect& lane, int y, const QString& text,
                    const QColor& colour) {
  const QRect box = QFontMetrics(painter.font()).boundingRect(text).adjusted(-3, -1, 3, 1);
  int top = y - box.height();
  if (top < lane.top()) top = y + 1;
  const QRect at(lane.right() + 1 - box.width(), top, box.width(), box.height());
  painter.fillRect(at, kBackground);
  painter.setPen(colour);
  painter.drawText(at, Qt::AlignCenter, text);
}

QColor FrameColour(const Frame& frame) {
  if (!frame.ended) return kCutColour;
  return frame.confident ? kEndColour : kDoubtfulColour;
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
    painter.setPen(QPen(FrameColour(*frame), 2));
    painter.drawLine(QPointF(x, lane.top()), QPointF(x, lane.bottom()));
    if (numbered && x - lastLabel >= 40) {
      painter.drawText(QPointF(x + 3, lane.top() + 11),
                       QString::number(frame - frames.begin() + 1));
      lastLabel = x;
    }
  }
}

// Bursts of tones that gave no complete frame, as red spans among the
// frame ticks; a run of them with no frame between merges into one span
// with their count, so that an hour of them stays readable.
void DrawLostBursts(QPainter& painter, const QRect& strip, const QRect& plot,
                    const ViewRange& view, const std::vector<Burst>& bursts,
                    const std::vector<Frame>& frames) {
  const auto frameBetween = [&](std::int64_t from, std::int64_t to) {
    const auto next = std::lower_bound(
        frames.begin(), frames.end(), from,
        [](const Frame& frame, std::int64_t sample) { return frame.startSample < sample; });
    return next != frames.end() && next->startSample < to;
  };
  QFont small = painter.font();
  small.setPixelSize(std::max(6, strip.height() - 1));
  const QFontMetrics metrics(small);
  painter.save();
  painter.setFont(small);
  for (std::size_t b = 0; b < bursts.size();) {
    if (bursts[b].completeFrame) {
      ++b;
      continue;
    }
    std::size_t last = b;
    while (last + 1 < bursts.size() && !bursts[last + 1].completeFrame &&
           !frameBetween(bursts[last].endSample, bursts[last + 1].startSample)) {
      ++last;
    }
    const double left = XOf(plot, view, static_cast<double>(bursts[b].startSample));
    const double right = XOf(plot, view, static_cast<double>(bursts[last].endSample));
    const QRectF span(left, strip.top(), std::max(2.0, right - left), strip.height());
    painter.fillRect(span, kCutColour);
    const QString count = QStringLiteral("%1 bursts").arg(last - b + 1);
    if (last > b && metrics.horizontalAdvance(count) + 4 <= span.width()) {
      painter.setPen(Qt::white);
      painter.drawText(span, Qt::AlignCenter, count);
    }
    b = last + 1;
  }
  painter.restore();
}

// The hints that name a time, each as a pale band behind `lane`'s trace.
void DrawHintBands(QPainter& painter, const QRect& lane, const QRect& plot, const ViewRange& view,
                   const std::vector<Hint>& hints) {
  for (const Hint& hint : hints) {
    if (hint.startS < 0) continue;
    const double left = std::max<double>(plot.left(), XOf(plot, view, hint.startS * kSampleRate));
    const double right = std::min<double>(
        plot.right() + 1, XOf(plot, view, std::max(hint.startS, hint.endS) * kSampleRate));
    if (right < plot.left() || left > plot.right()) continue;
    painter.fillRect(QRectF(left, lane.top(), std::max(3.0, right - left), lane.height()),
                     kHintBand);
  }
}

// Over the trace, each band's bar on top (if `bars`: the detail keeps its
// lane's edges for the full-scale lines) and the hint's short name in words
// on white under it, in the first of three rows where it clears the names
// before it; a name that clears none is left out.
void DrawHintLabels(QPainter& painter, const QRect& lane, const QRect& plot, const ViewRange& view,
                    const std::vector<Hint>& hints, bool bars) {
  const QFontMetrics metrics(painter.font());
  constexpr int kLabelRows = 3;
  double rowEnds[kLabelRows] = {-1e9, -1e9, -1e9};
  for (const Hint& hint : hints) {
    if (hint.startS < 0) continue;
    const double start = XOf(plot, view, hint.startS * kSampleRate);
    const double left = std::max<double>(plot.left(), start);
    const double right = std::min<double>(
        plot.right() + 1, XOf(plot, view, std::max(hint.startS, hint.endS) * kSampleRate));
    if (right < plot.left() || left > plot.right()) continue;
    if (bars) {
      painter.fillRect(QRectF(left, lane.top(), std::max(3.0, right - left), kHintBarHeight),
                       kHintColour);
    }
    const QString name = QString::fromStdString(HintName(hint));
    const double width = metrics.horizontalAdvance(name) + 6;
    const double at = std::min(left, plot.right() - width);
    const int height = metrics.height() + 2;
    int row = 0;
    while (row < kLabelRows && at < rowEnds[row]) ++row;
    if (row == kLabelRows || at < plot.left() ||
        kHintBarHeight + (row + 1) * height > lane.height())
      continue;
    const QRectF box(at, lane.top() + kHintBarHeight + row * height, width, height);
    painter.fillRect(box, kBackground);
    painter.setPen(kHintColour);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, name);
    rowEnds[row] = at + width + 6;
  }
}

class TracedStretch {
 public:
  TracedStretch(DetailCache& cache, const ViewRange& view) {
    const auto [first, end] = cache.StretchesCovering(view.start, view.end());
    cache.Prepare(first > 0 ? first - 1 : first, end);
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

  // The mean of the samples from first to end that it holds, as a
  // fraction of full scale.
  double Mean(std::int64_t first, std::int64_t end) const {
    double sum = 0;
    std::int64_t count = 0;
    for (const StageTrace* trace : traces_) {
      const std::int64_t from = std::max(first, trace->firstSample);
      const std::int64_t to =
          std::min(end, trace->firstSample + static_cast<std::int64_t>(trace->samples.size()));
      for (std::int64_t s = from; s < to; ++s) {
        sum += trace->samples[static_cast<std::size_t>(s - trace->firstSample)];
        ++count;
      }
    }
    return count == 0 ? 0 : sum / static_cast<double>(count) / kFullScale;
  }

 private:
  void AddBits(const StageTrace& trace) {
    for (const TracedBit& bit : trace.bits) bitSamples_[bit.index] = bit.sample;
  }

  std::size_t first_ = 0;
  std::vector<const StageTrace*> traces_;
  std::map<std::int64_t, std::int64_t> bitSamples_;
};

// Per pixel column, the share of a stretch's samples for which `set(s)`
// holds, as a bar scaled to the dense columns (the tenth densest of those
// with any, so that a burst's edge does not flatten the rest): where marks
// lie closer than the pixels, how close.
template <typename IsSet>
void DrawDensity(QPainter& painter, const QRect& lane, const Columns& columns, std::int64_t limit,
                 const QColor& colour, IsSet set) {
  std::vector<double> shares(static_cast<std::size_t>(std::max(0, columns.plot.width())), 0.0);
  for (int column = 0; column < columns.plot.width(); ++column) {
    const std::int64_t first = columns.First(column);
    const std::int64_t end = std::min(columns.End(column), limit);
    if (first >= end) break;
    std::int64_t count = 0;
    for (std::int64_t s = first; s < end; ++s) count += set(s) ? 1 : 0;
    shares[static_cast<std::size_t>(column)] = static_cast<double>(count) / static_cast<double>(end - first);
  }
  std::vector<double> any;
  for (const double share : shares) {
    if (share > 0) any.push_back(share);
  }
  if (any.empty()) return;
  const auto tenth = any.begin() + static_cast<std::ptrdiff_t>(any.size() / 10);
  std::nth_element(any.begin(), tenth, any.end(), std::greater<double>());
  const double dense = *tenth;
  for (int column = 0; column < columns.plot.width(); ++column) {
    const double height =
        std::min(1.0, shares[static_cast<std::size_t>(column)] / dense) * lane.height();
    if (height <= 0) continue;
    painter.fillRect(QRectF(columns.plot.left() + column, lane.bottom() + 1 - height, 1, height),
                     colour);
  }
}

void DrawFlagLane(QPainter& painter, const QRect& lane, const Columns& columns,
                  const TracedStretch& traced, std::vector<std::uint8_t> StageTrace::*flags,
                  const QColor& colour) {
  const auto flagAt = [&](std::int64_t s) {
    std::size_t offset = 0;
    return static_cast<double>((traced.At(s, &offset).*flags)[offset]);
  };
  const QRect inner = lane.adjusted(0, 2, 0, -2);
  if (columns.view.span / std::max(1, columns.plot.width()) >= kDenseSamplesPerColumn) {
    DrawDensity(painter, inner, columns, traced.end(), colour,
                [&](std::int64_t s) { return flagAt(s) != 0; });
  } else {
    DrawColumns(painter, inner, columns, traced.end(), colour, flagAt);
  }
}

void DrawBits(QPainter& painter, const QRect& bitLane, const QRect& plot, const ViewRange& view,
              const TracedStretch& traced) {
  const double pixelsPerBit =
      static_cast<double>(kSamplesPerBit) * plot.width() / static_cast<double>(view.span);
  if (pixelsPerBit < kDensePixelsPerBit) {
    // Per pixel column, the share of 1 bits among those taken there, above
    // a baseline where any were: idle 1s, the preamble's half, the data's
    // mix and the silence between frames tell apart.
    std::vector<int> taken(static_cast<std::size_t>(std::max(0, plot.width())), 0);
    std::vector<int> ones(taken.size(), 0);
    for (const StageTrace* trace : traced.traces()) {
      for (const TracedBit& bit : trace->bits) {
        const int column =
            static_cast<int>(XOf(plot, view, static_cast<double>(bit.sample))) - plot.left();
        if (column < 0 || column >= plot.width()) continue;
        ++taken[static_cast<std::size_t>(column)];
        ones[static_cast<std::size_t>(column)] += bit.value;
      }
    }
    const QRect bars = bitLane.adjusted(0, 2, 0, -2);
    for (int column = 0; column < plot.width(); ++column) {
      const int count = taken[static_cast<std::size_t>(column)];
      if (count == 0) continue;
      const double height =
          std::max(1.0, ones[static_cast<std::size_t>(column)] * bars.height() / static_cast<double>(count));
      painter.fillRect(QRectF(plot.left() + column, bars.bottom() + 1 - height, 1, height),
                       kBitDensityColour);
    }
    return;
  }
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
}

// The bytes, the sync words and END or CUT, kept inside their lane.
void DrawFrames(QPainter& painter, const QRect& frameLane, const QRect& plot,
                const ViewRange& view, const TracedStretch& traced,
                const RecordingAnalysis& analysis) {
  painter.save();
  painter.setClipRect(frameLane);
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
      // The frame that this sync word begins, if it ended: doubtful ones say so.
      const auto frame = std::lower_bound(
          analysis.frames.begin(), analysis.frames.end(), first,
          [](const Frame& f, std::int64_t sample) { return f.startSample < sample; });
      const bool doubtful = frame != analysis.frames.end() && frame->startSample == first &&
                            frame->ended && !frame->confident;
      painter.setPen(QPen(doubtful ? kDoubtfulColour : kEndColour, 2));
      painter.drawLine(QPointF(x, frameLane.top()), QPointF(x, frameLane.bottom()));
      painter.drawText(QPointF(x + 3, frameLane.bottom() - 2),
                       doubtful ? QStringLiteral("sync, doubtful frame") : QStringLiteral("sync"));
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
  painter.restore();
}

}  // namespace

QRect OverviewPlotArea(const QRect& area) {
  return area.adjusted(kLaneLabelWidth, 2, -4, -kTimeAxisHeight);
}

double SamplesScale(const RecordingAnalysis& analysis, const ViewRange& view) {
  const double peak = PeakOf(analysis, view.start, view.end());
  return std::clamp(std::exp2(std::ceil(std::log2(peak))), std::exp2(-31.0), 1.0);
}

void PaintPlaceholder(QPainter& painter, const QRect& area, const QString& text) {
  painter.fillRect(area, kBackground);
  painter.setPen(kLabel);
  painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void PaintOverview(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  PaintOverviewBackground(painter, area, viewed);
  PaintOverviewStretch(painter, area, viewed);
}

namespace {

// The overview's rows: the envelope, the frames' strip, the waterfall.
struct OverviewRows {
  QRect envelope, frameStrip, waterfall;
};

OverviewRows OverviewRowsOf(const QRect& plot) {
  const int waterfallHeight = std::clamp(plot.height() / 3, 10, 40);
  OverviewRows rows;
  rows.waterfall =
      QRect(plot.left(), plot.bottom() + 1 - waterfallHeight, plot.width(), waterfallHeight);
  rows.frameStrip = QRect(plot.left(), rows.waterfall.top() - 1 - kFrameStripHeight, plot.width(),
                          kFrameStripHeight);
  rows.envelope =
      QRect(plot.left(), plot.top(), plot.width(), rows.frameStrip.top() - 1 - plot.top());
  return rows;
}

}  // namespace

// A frame with a bar along the envelope's foot: a tint over the marks and
// their words would take their contrast.
void PaintOverviewStretch(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  const QRect plot = OverviewPlotArea(area);
  const ViewRange whole = WholeRecording(viewed.analysis->sampleCount);
  const double left = XOf(plot, whole, static_cast<double>(viewed.view.start));
  const double right = XOf(plot, whole, static_cast<double>(viewed.view.end()));
  const QRect envelope = OverviewRowsOf(plot).envelope;
  const QRectF stretch(left, plot.top(), std::max(2.0, right - left), plot.height());
  painter.fillRect(QRectF(stretch.left(), envelope.bottom() - 3, stretch.width(), 4),
                   kDecisionColour);
  painter.setPen(QPen(kDecisionColour, 2));
  painter.drawRect(stretch.adjusted(1, 1, -1, -1));
}

void PaintOverviewBackground(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  const RecordingAnalysis& analysis = *viewed.analysis;
  painter.fillRect(area, kLaneShade);
  const QRect plot = OverviewPlotArea(area);
  const auto [envelope, frameStrip, waterfall] = OverviewRowsOf(plot);
  painter.setPen(kLabel);
  painter.setFont(QFont(painter.font().family(), 8));
  const auto label = [&](const QRect& rect, const QString& text) {
    painter.drawText(QRect(area.left() + 4, rect.top(), kLaneLabelWidth - 8, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  label(envelope, QStringLiteral("whole recording"));
  label(frameStrip.adjusted(0, -2, 0, 2), QStringLiteral("frames"));
  label(waterfall, QStringLiteral("spectrum"));
  const ViewRange whole = WholeRecording(analysis.sampleCount);
  painter.fillRect(envelope, kBackground);
  if (viewed.diagnostics != nullptr)
    DrawHintBands(painter, envelope, plot, whole, viewed.diagnostics->hints);
  DrawEnvelope(painter, envelope, plot, whole, analysis, SamplesScale(analysis, whole));
  painter.fillRect(frameStrip, kBackground);
  DrawFrameMarks(painter, frameStrip, plot, whole, analysis, false);
  if (viewed.diagnostics != nullptr) {
    DrawLostBursts(painter, frameStrip, plot, whole, viewed.diagnostics->bursts, analysis.frames);
    DrawHintLabels(painter, envelope, plot, whole, viewed.diagnostics->hints, true);
  }
  if (viewed.waterfall != nullptr && analysis.sampleCount > 0) {
    PaintSpectra(painter, waterfall, whole, *viewed.samples, *viewed.waterfall);
    DrawWaterfallScale(painter, waterfall, QRect(area.left(), waterfall.top(),
                                                 kLaneLabelWidth, waterfall.height()));
  }
  const QRect axis(plot.left(), plot.bottom() + 1, plot.width(), kTimeAxisHeight);
  DrawTimeAxis(painter, axis, plot, QRect(), whole, analysis.sampleCount);
  painter.setPen(kLabel);
  painter.drawText(QRect(area.left() + 4, axis.top(), kLaneLabelWidth - 8, axis.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1 frames").arg(analysis.frames.size()));
}

void PaintDetail(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  const RecordingAnalysis& analysis = *viewed.analysis;
  const ViewRange& view = viewed.view;
  const QRect plot = DetailPlotArea(area);
  DrawLaneFrames(painter, area, plot);
  DrawTimeAxis(painter, QRect(plot.left(), area.top(), plot.width(), kTimeAxisHeight), plot, plot,
               view, analysis.sampleCount);
  if (analysis.sampleCount == 0 || plot.width() <= 0) return;
  const Columns columns{plot, view};
  const double scale = SamplesScale(analysis, view);
  const QRect samples = LaneRect(plot, Lane::kSamples);
  const std::vector<Hint> noHints;
  const std::vector<Hint>& hints = viewed.diagnostics != nullptr ? viewed.diagnostics->hints : noHints;
  DrawHintBands(painter, samples, plot, view, hints);
  PaintSpectrogramLane(painter, LaneRect(plot, Lane::kSpectrogram), view, *viewed.samples,
                       *viewed.waterfall);
  if (view.span > kWidestTracedSpan) {
    DrawLevelAxis(painter, samples, scale, nullptr);
    DrawEnvelope(painter, samples, plot, view, analysis, scale);
    DrawHintLabels(painter, samples, plot, view, hints, false);
    DrawFrameMarks(painter, LaneRect(plot, Lane::kFrames), plot, view, analysis, true);
    painter.setPen(kLabel);
    const QRect stages = LaneRect(plot, Lane::kMarks).united(LaneRect(plot, Lane::kBits));
    painter.drawText(stages, Qt::AlignCenter,
                     QStringLiteral("Zoom in to %1 s or less to see every stage")
                         .arg(static_cast<double>(kWidestTracedSpan) / kSampleRate, 0, 'f', 2));
    return;
  }
  const TracedStretch traced(*viewed.cache, view);
  const std::int64_t limit = traced.end();
  const auto sampleAt = [&](std::int64_t s) {
    std::size_t offset = 0;
    return traced.At(s, &offset).samples[offset];
  };
  const double dc = traced.Mean(view.start, view.end());
  DrawLevelAxis(painter, samples, scale, &dc);
  DrawColumns(painter, samples, columns, limit, kSamplesColour,
              [&](std::int64_t s) { return 0.5 + sampleAt(s) / kFullScale / scale / 2; });
  DrawHintLabels(painter, samples, plot, view, hints, false);
  DrawLineFigure(painter, samples, samples.top() + kHintBarHeight + QFontMetrics(painter.font()).height(),
                 QStringLiteral("DC %1").arg(dc, 0, 'f', 4), kDcColour);
  DrawFlagLane(painter, LaneRect(plot, Lane::kMarks), columns, traced, &StageTrace::marks,
               kMarksColour);
  DrawFlagLane(painter, LaneRect(plot, Lane::kHeld), columns, traced, &StageTrace::held,
               kHeldColour);
  DrawFlagLane(painter, LaneRect(plot, Lane::kGate), columns, traced, &StageTrace::gate,
               kGateColour);
  const QRect level = LaneRect(plot, Lane::kLevel);
  const auto levelShare = [](double value) {
    return (value - kLowestLevel) / static_cast<double>(kHighestLevel - kLowestLevel);
  };
  const int slicingY =
      level.bottom() - static_cast<int>(levelShare(kSlicingLevel) * level.height());
  painter.setPen(QPen(kSlicingColour, 1, Qt::DashLine));
  painter.drawLine(plot.left(), slicingY, plot.right(), slicingY);
  DrawColumns(painter, level, columns, limit, kLevelColour, [&](std::int64_t s) {
    std::size_t offset = 0;
    return levelShare(traced.At(s, &offset).levels[offset]);
  });
  DrawLineFigure(painter, level, slicingY, QStringLiteral("300"), kSlicingColour);
  DrawFlagLane(painter, LaneRect(plot, Lane::kDecisions), columns, traced, &StageTrace::decisions,
               kDecisionColour);
  DrawBits(painter, LaneRect(plot, Lane::kBits), plot, view, traced);
  DrawFrames(painter, LaneRect(plot, Lane::kFrames), plot, view, traced, analysis);
}

ViewRange AfterSyncWord(const Frame& frame) {
  // The sync word is the frame's first byte; its bits' instants lie half a
  // bit after the start of each.
  const std::int64_t bits = std::max<std::int64_t>(
      static_cast<std::int64_t>(frame.bytes.size()) * 8, 9);
  const std::int64_t start = frame.startSample + 8 * kSamplesPerBit - kSamplesPerBit / 2;
  return ViewRange{start, (bits - 8) * kSamplesPerBit};
}

ShownEye EyeShown(const ViewedRecording& viewed) {
  const RecordingAnalysis& analysis = *viewed.analysis;
  const std::vector<Frame>& frames = analysis.frames;
  const ViewRange& view = viewed.view;
  const bool chosen = viewed.chosenFrame >= 0 && viewed.chosenFrame < static_cast<int>(frames.size());
  const bool traceable = view.span <= kWidestTracedSpan;
  if (chosen) {
    const Frame& frame = frames[static_cast<std::size_t>(viewed.chosenFrame)];
    const bool inView = frame.startSample >= view.start && frame.startSample < view.end();
    if (inView || !traceable)
      return {AfterSyncWord(frame), QStringLiteral("frame %1, after its sync word").arg(viewed.chosenFrame + 1),
              true};
  }
  if (!traceable) return {ViewRange{}, QString(), false};
  const auto first = std::lower_bound(
      frames.begin(), frames.end(), view.start,
      [](const Frame& frame, std::int64_t sample) { return frame.startSample < sample; });
  if (first != frames.end() && first->startSample < view.end()) {
    const std::int64_t start = AfterSyncWord(*first).start;
    return {ViewRange{start, std::max<std::int64_t>(1, view.end() - start)},
            QStringLiteral("shown stretch, after its first sync word"), true};
  }
  return {view, QStringLiteral("shown stretch"), true};
}

void PaintEye(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  const ShownEye shown = EyeShown(viewed);
  if (!shown.drawn) {
    PaintPlaceholder(painter, area, QStringLiteral("Eye diagram: zoom in or choose a frame"));
    return;
  }
  drawing::QtCanvas canvas(painter);
  PaintEyeDiagram(canvas, drawing::RectOf(area), EyeDiagramOf(*viewed.cache, shown.bits),
                  shown.what.toStdString());
}
