#include "signalview/window/signal_painter.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <map>

#include "demodulator/stages/slicer.h"
#include "signalview/analysis/eye_diagram.h"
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
const QColor kByteFill(0xDD, 0xEE, 0xFF);
const QColor kEndColour(0x00, 0x99, 0x33);
const QColor kCutColour(0xCC, 0x22, 0x22);
const QColor kDcColour(0x90, 0x40, 0xC0);
const QColor kDetailStretch(0xFF, 0xD0, 0x40, 0x70);
const QColor kHintBand(0xFF, 0x80, 0x00, 0x50);
const QColor kHintColour(0xE0, 0x60, 0x00);
constexpr int kHintBarHeight = 4;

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
    // In the lane's corner, clear of the trace.
    const QString text = QStringLiteral("DC %1").arg(*dc, 0, 'f', 4);
    const QRect box = QFontMetrics(painter.font()).boundingRect(text).adjusted(-3, -1, 3, 1);
    const QRect corner(lane.right() - box.width(), lane.top(), box.width(), box.height());
    painter.fillRect(corner, kBackground);
    painter.drawText(corner, Qt::AlignCenter, text);
  }
  painter.setPen(kLabel);
  const QRect labels(lane.left() - 62, lane.top(), 58, lane.height());
  const QString top = QStringLiteral("+%1").arg(scale, 0, 'g', 3);
  painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, top + u'\n' + Decibels(scale));
  painter.drawText(labels, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  painter.drawText(labels, Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("-%1").arg(scale, 0, 'g', 3));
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

// Bursts of steady tones that gave no complete frame, as red spans among
// the frame ticks.
void DrawLostBursts(QPainter& painter, const QRect& strip, const QRect& plot,
                    const ViewRange& view, const std::vector<Burst>& bursts) {
  for (const Burst& burst : bursts) {
    if (burst.completeFrame) continue;
    const double left = XOf(plot, view, static_cast<double>(burst.startSample));
    const double right = XOf(plot, view, static_cast<double>(burst.endSample));
    painter.fillRect(QRectF(left, strip.top(), std::max(2.0, right - left), strip.height()),
                     kCutColour);
  }
}

// Each hint that names a time, as a band over the envelope with a bar and
// its code on top; hints about the whole recording have no place to mark.
void DrawHintMarks(QPainter& painter, const QRect& envelope, const QRect& plot,
                   const ViewRange& view, const std::vector<Hint>& hints) {
  double labelsEnd = -1e9;
  for (const Hint& hint : hints) {
    if (hint.startS < 0) continue;
    const double left = XOf(plot, view, hint.startS * kSampleRate);
    const double right = XOf(plot, view, std::max(hint.startS, hint.endS) * kSampleRate);
    const QRectF band(left, envelope.top(), std::max(3.0, right - left), envelope.height());
    painter.fillRect(band, kHintBand);
    painter.fillRect(QRectF(band.left(), band.top(), band.width(), kHintBarHeight), kHintColour);
    const QString code = QString::fromStdString(hint.code);
    const double width = QFontMetrics(painter.font()).horizontalAdvance(code);
    if (left >= labelsEnd && left + width <= plot.right()) {
      painter.setPen(kHintColour);
      painter.drawText(QRectF(left + 2, band.top() + kHintBarHeight, width + 2, 14),
                       Qt::AlignLeft | Qt::AlignTop, code);
      labelsEnd = left + width + 8;
    }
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

void DrawFlagLane(QPainter& painter, const QRect& lane, const Columns& columns,
                  const TracedStretch& traced, std::vector<std::uint8_t> StageTrace::*flags,
                  const QColor& colour) {
  DrawColumns(painter, lane.adjusted(0, 2, 0, -2), columns, traced.end(), colour,
              [&](std::int64_t s) {
                std::size_t offset = 0;
                return static_cast<double>((traced.At(s, &offset).*flags)[offset]);
              });
}

void DrawBits(QPainter& painter, const QRect& bitLane, const QRect& plot, const ViewRange& view,
              const TracedStretch& traced) {
  const double pixelsPerBit =
      static_cast<double>(kSamplesPerBit) * plot.width() / static_cast<double>(view.span);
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

void PaintOverviewStretch(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  const QRect plot = OverviewPlotArea(area);
  const ViewRange whole = WholeRecording(viewed.analysis->sampleCount);
  const double left = XOf(plot, whole, static_cast<double>(viewed.view.start));
  const double right = XOf(plot, whole, static_cast<double>(viewed.view.end()));
  const QRectF stretch(left, plot.top(), std::max(2.0, right - left), plot.height());
  painter.fillRect(stretch, kDetailStretch);
  painter.setPen(kDecisionColour);
  painter.drawRect(stretch);
}

void PaintOverviewBackground(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  const RecordingAnalysis& analysis = *viewed.analysis;
  painter.fillRect(area, kLaneShade);
  const QRect plot = OverviewPlotArea(area);
  const int waterfallHeight = std::clamp(plot.height() / 3, 10, 32);
  const QRect waterfall(plot.left(), plot.bottom() + 1 - waterfallHeight, plot.width(),
                        waterfallHeight);
  const QRect frameStrip(plot.left(), waterfall.top() - 1 - kFrameStripHeight, plot.width(),
                         kFrameStripHeight);
  const QRect envelope(plot.left(), plot.top(), plot.width(), frameStrip.top() - 1 - plot.top());
  painter.setPen(kLabel);
  painter.setFont(QFont(painter.font().family(), 8));
  const auto label = [&](const QRect& rect, const QString& text) {
    painter.drawText(QRect(area.left() + 4, rect.top(), kLaneLabelWidth - 8, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
  };
  label(envelope, QStringLiteral("whole recording"));
  label(frameStrip.adjusted(0, -2, 0, 2), QStringLiteral("frames"));
  label(waterfall, QStringLiteral("0-4 kHz"));
  const ViewRange whole = WholeRecording(analysis.sampleCount);
  painter.fillRect(envelope, kBackground);
  DrawEnvelope(painter, envelope, plot, whole, analysis, SamplesScale(analysis, whole));
  painter.fillRect(frameStrip, kBackground);
  DrawFrameMarks(painter, frameStrip, plot, whole, analysis, false);
  if (viewed.diagnostics != nullptr) {
    DrawLostBursts(painter, frameStrip, plot, whole, viewed.diagnostics->bursts);
    DrawHintMarks(painter, envelope, plot, whole, viewed.diagnostics->hints);
  }
  if (viewed.waterfall != nullptr && analysis.sampleCount > 0) {
    PaintSpectra(painter, waterfall, whole, *viewed.samples, *viewed.waterfall);
  }
  const QRect axis(plot.left(), plot.bottom() + 1, plot.width(), kTimeAxisHeight);
  DrawTimeAxis(painter, axis, plot, QRect(), whole);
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
               view);
  if (analysis.sampleCount == 0 || plot.width() <= 0) return;
  const Columns columns{plot, view};
  const double scale = SamplesScale(analysis, view);
  const QRect samples = LaneRect(plot, Lane::kSamples);
  PaintSpectrogramLane(painter, LaneRect(plot, Lane::kSpectrogram), view, *viewed.samples,
                       *viewed.waterfall);
  if (view.span > kWidestTracedSpan) {
    DrawLevelAxis(painter, samples, scale, nullptr);
    DrawEnvelope(painter, samples, plot, view, analysis, scale);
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
  painter.drawText(QPoint(plot.right() - 24, slicingY - 2), QStringLiteral("300"));
  DrawColumns(painter, level, columns, limit, kLevelColour, [&](std::int64_t s) {
    std::size_t offset = 0;
    return levelShare(traced.At(s, &offset).levels[offset]);
  });
  DrawFlagLane(painter, LaneRect(plot, Lane::kDecisions), columns, traced, &StageTrace::decisions,
               kDecisionColour);
  DrawBits(painter, LaneRect(plot, Lane::kBits), plot, view, traced);
  DrawFrames(painter, LaneRect(plot, Lane::kFrames), plot, view, traced, analysis);
}

void PaintEye(QPainter& painter, const QRect& area, const ViewedRecording& viewed) {
  const RecordingAnalysis& analysis = *viewed.analysis;
  const bool chosen =
      viewed.chosenFrame >= 0 && viewed.chosenFrame < static_cast<int>(analysis.frames.size());
  const ViewRange frame =
      chosen ? AroundFrame(analysis.frames[static_cast<std::size_t>(viewed.chosenFrame)],
                           analysis.sampleCount)
             : ViewRange{};
  const bool showsFrame =
      chosen && viewed.view.start == frame.start && viewed.view.span == frame.span;
  if (viewed.view.span <= kWidestTracedSpan && !showsFrame) {
    PaintEyeDiagram(painter, area, EyeDiagramOf(*viewed.cache, viewed.view),
                    QStringLiteral("shown stretch"));
  } else if (chosen) {
    PaintEyeDiagram(painter, area, EyeDiagramOf(*viewed.cache, frame),
                    QStringLiteral("frame %1").arg(viewed.chosenFrame + 1));
  } else {
    PaintPlaceholder(painter, area, QStringLiteral("Eye diagram: zoom in or choose a frame"));
  }
}
