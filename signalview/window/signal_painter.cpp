#include "signalview/window/signal_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "demodulator/stages/slicer.h"
#include "signalview/analysis/eye_diagram.h"
#include "signalview/analysis/number_text.h"
#include "signalview/report/report_sections.h"
#include "signalview/report/report_text.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/eye_painter.h"
#include "signalview/window/frequency_painter.h"
#include "signalview/window/time_axis.h"

namespace {

using drawing::Canvas;
using drawing::Colour;
using drawing::PixelRect;
using drawing::Rect;

constexpr int kLowestLevel = -80;
constexpr int kHighestLevel = 1102;
constexpr double kFullScale = 2147483648.0;
constexpr int kFrameStripHeight = 9;

constexpr Colour kBackground{0xFF, 0xFF, 0xFF};
constexpr Colour kLaneShade{0xF4, 0xF6, 0xF8};
constexpr Colour kSeparator{0xD0, 0xD4, 0xD8};
constexpr Colour kLabel{0x40, 0x40, 0x40};
constexpr Colour kSamplesColour{0x1F, 0x4E, 0xA0};
constexpr Colour kMarksColour{0x80, 0x30, 0xA0};
constexpr Colour kHeldColour{0x10, 0x80, 0x80};
constexpr Colour kGateColour{0x30, 0x60, 0x30};
constexpr Colour kLevelColour{0x00, 0x70, 0x30};
constexpr Colour kSlicingColour{0xD0, 0x20, 0x20};
constexpr Colour kDecisionColour{0xD0, 0x70, 0x00};
constexpr Colour kBitColour{0x20, 0x20, 0x20};
constexpr Colour kBitDensityColour{0x70, 0x70, 0x70};
constexpr Colour kByteFill{0xDD, 0xEE, 0xFF};
// Marks and their words keep at least 4.5:1 against the white they sit on.
constexpr Colour kEndColour{0x00, 0x7A, 0x29};
constexpr Colour kDoubtfulColour{0x9A, 0x5B, 0x00};
constexpr Colour kCutColour{0xCC, 0x22, 0x22};
constexpr Colour kDcColour{0x90, 0x40, 0xC0};
constexpr Colour kHintBand{0xFF, 0xF1, 0xE0};
constexpr Colour kHintColour{0xA0, 0x40, 0x00};
constexpr int kHintBarHeight = 4;
// Where a pixel column holds more samples than this, flags are drawn as
// their density: a tone's crossings are 13 to 20 samples apart.
constexpr std::int64_t kDenseSamplesPerColumn = 8;
// Below this many pixels per bit, the bit clock's ticks are drawn as their
// density.
constexpr double kDensePixelsPerBit = 3;
constexpr Colour kWhite{0xFF, 0xFF, 0xFF};
constexpr unsigned kCentred = drawing::kAlignHCentre | drawing::kAlignVCentre;

// Text measured in whole pixels, as the lanes' boxes are laid out.
double Whole(double value) { return std::floor(value + 0.5); }
double WholeWidth(Canvas& canvas, const std::string& text) {
  return Whole(canvas.TextWidth(text));
}
double WholeLineHeight(Canvas& canvas) {
  const drawing::FontMetrics metrics = canvas.Metrics();
  return Whole(metrics.ascent) + Whole(metrics.descent);
}

void DrawPixelLine(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.DrawLine({static_cast<double>(x1), static_cast<double>(y1)},
                  {static_cast<double>(x2), static_cast<double>(y2)});
}

// Per column of the plot, the samples it covers: at least one, so that a
// deep zoom shows each sample as a step.
struct Columns {
  const PixelRect& plot;
  const ViewRange& view;
  std::int64_t First(int column) const { return view.start + view.span * column / plot.width; }
  std::int64_t End(int column) const {
    return std::max(First(column) + 1, view.start + view.span * (column + 1) / plot.width);
  }
};

// A trace drawn column by column from its lowest to its highest value,
// joined to the column before; `valueAt(sample)` maps into the lane.
template <typename ValueAt>
void DrawColumns(Canvas& canvas, const PixelRect& lane, const Columns& columns, std::int64_t limit,
                 Colour colour, ValueAt valueAt) {
  canvas.SetPen(colour, 1);
  bool havePrevious = false;
  double previous = 0;
  for (int column = 0; column < columns.plot.width; ++column) {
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
    const int x = columns.plot.left + column;
    DrawPixelLine(canvas, x, lane.bottom() - static_cast<int>(low * lane.height), x,
                  lane.bottom() - static_cast<int>(high * lane.height));
  }
}

void DrawLaneFrames(Canvas& canvas, const PixelRect& area, const PixelRect& plot) {
  canvas.FillRect(area, kBackground);
  canvas.SetFontPoints(8, false);
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const PixelRect rect = LaneRect(plot, static_cast<Lane>(lane));
    if (lane % 2 == 0) canvas.FillRect(rect, kLaneShade);
    canvas.SetPen(kSeparator, 1);
    DrawPixelLine(canvas, area.left, rect.bottom() + 2, area.right(), rect.bottom() + 2);
    canvas.SetPen(kLabel, 1);
    const bool hasAxis = lane == static_cast<int>(Lane::kSamples) ||
                         lane == static_cast<int>(Lane::kSpectrogram);
    canvas.DrawTextIn(PixelRect{area.left + 4, rect.top, kLaneLabelWidth - 8, rect.height},
                      LaneName(static_cast<Lane>(lane)),
                      (hasAxis ? drawing::kAlignTop : drawing::kAlignVCentre) | drawing::kAlignLeft);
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
double YOfSample(const PixelRect& lane, double fraction, double scale) {
  return lane.centreY() - fraction / scale * (lane.height / 2.0);
}

void DrawEnvelope(Canvas& canvas, const PixelRect& lane, const PixelRect& plot,
                  const ViewRange& view, const RecordingAnalysis& analysis, double scale) {
  canvas.SetPen(kSamplesColour, 1);
  const Columns columns{plot, view};
  for (int column = 0; column < plot.width; ++column) {
    const std::int64_t first = columns.First(column);
    if (first >= analysis.sampleCount) break;
    const auto [low, high] = EnvelopeOf(analysis, first, columns.End(column));
    const int x = plot.left + column;
    DrawPixelLine(canvas, x, static_cast<int>(YOfSample(lane, high, scale)), x,
                  static_cast<int>(YOfSample(lane, low, scale)));
  }
}

std::string Decibels(double fraction) { return Format("%.0f dBFS", 20 * std::log10(fraction)); }

// Three figures, a half rounded up: 1/32 is 0.0313.
std::string ScaleText(double scale) { return Format("%.3g", scale * (1 + 1e-12)); }

// Fractions of full scale and dBFS at the top and bottom of the samples
// lane, lines at 0 and at the DC level, and at full scale when it is in
// the lane.
void DrawLevelAxis(Canvas& canvas, const PixelRect& lane, double scale, const double* dc) {
  canvas.SetPen(kSeparator, 1);
  DrawPixelLine(canvas, lane.left, lane.centreY(), lane.right(), lane.centreY());
  if (scale >= 1.0) {
    canvas.SetPen(kSlicingColour, 1, drawing::Stroke::kDashed);
    DrawPixelLine(canvas, lane.left, lane.top, lane.right(), lane.top);
    DrawPixelLine(canvas, lane.left, lane.bottom(), lane.right(), lane.bottom());
  }
  if (dc != nullptr) {
    const double y = YOfSample(lane, *dc, scale);
    canvas.SetPen(kDcColour, 1, drawing::Stroke::kDashed);
    canvas.DrawLine({static_cast<double>(lane.left), y}, {static_cast<double>(lane.right()), y});
  }
  canvas.SetPen(kLabel, 1);
  const PixelRect labels{lane.left - 62, lane.top, 58, lane.height};
  canvas.DrawTextIn(labels, "+" + ScaleText(scale) + "\n" + Decibels(scale),
                    drawing::kAlignRight | drawing::kAlignTop);
  canvas.DrawTextIn(labels, "0", drawing::kAlignRight | drawing::kAlignVCentre);
  canvas.DrawTextIn(labels, "-" + ScaleText(scale), drawing::kAlignRight | drawing::kAlignBottom);
}

// A figure on white at the right end of a lane's line, drawn over the
// trace so that the trace never hides it, and inside the plot: `y` is the
// line's, the box sits above it (or below where there is no room).
void DrawLineFigure(Canvas& canvas, const PixelRect& lane, int y, const std::string& text,
                    Colour colour) {
  const Rect ink = canvas.TextBounds(text);
  const int width = static_cast<int>(Whole(ink.width)) + 6;
  const int height = static_cast<int>(Whole(ink.height)) + 2;
  int top = y - height;
  if (top < lane.top) top = y + 1;
  const PixelRect at{lane.right() + 1 - width, top, width, height};
  canvas.FillRect(at, kBackground);
  canvas.SetPen(colour, 1);
  canvas.DrawTextIn(at, text, kCentred);
}

Colour FrameColour(const Frame& frame) {
  if (!frame.ended) return kCutColour;
  return frame.confident ? kEndColour : kDoubtfulColour;
}

// One mark per column at most, and numbers where they have room: an hour
// holds tens of thousands of frames.
void DrawFrameMarks(Canvas& canvas, const PixelRect& lane, const PixelRect& plot,
                    const ViewRange& view, const RecordingAnalysis& analysis, bool numbered) {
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
    canvas.SetPen(FrameColour(*frame), 2);
    canvas.DrawLine({x, static_cast<double>(lane.top)}, {x, static_cast<double>(lane.bottom())});
    if (numbered && x - lastLabel >= 40) {
      canvas.DrawText({x + 3, lane.top + 11.0}, std::to_string(frame - frames.begin() + 1));
      lastLabel = x;
    }
  }
}

// Bursts of tones that gave no complete frame, as red spans among the
// frame ticks; a run of them with no frame between merges into one span
// with their count, so that an hour of them stays readable.
void DrawLostBursts(Canvas& canvas, const PixelRect& strip, const PixelRect& plot,
                    const ViewRange& view, const std::vector<Burst>& bursts,
                    const std::vector<Frame>& frames) {
  const auto frameBetween = [&](std::int64_t from, std::int64_t to) {
    const auto next = std::lower_bound(
        frames.begin(), frames.end(), from,
        [](const Frame& frame, std::int64_t sample) { return frame.startSample < sample; });
    return next != frames.end() && next->startSample < to;
  };
  canvas.Save();
  canvas.SetFontPixels(std::max(6, strip.height - 1), false);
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
    const Rect span{left, static_cast<double>(strip.top), std::max(2.0, right - left),
                    static_cast<double>(strip.height)};
    canvas.FillRect(span, kCutColour);
    const std::string count = std::to_string(last - b + 1) + " bursts";
    if (last > b && WholeWidth(canvas, count) + 4 <= span.width) {
      canvas.SetPen(kWhite, 1);
      canvas.DrawTextIn(span, count, kCentred);
    }
    b = last + 1;
  }
  canvas.Restore();
}

// The hints that name a time, each as a pale band behind `lane`'s trace.
void DrawHintBands(Canvas& canvas, const PixelRect& lane, const PixelRect& plot,
                   const ViewRange& view, const std::vector<Hint>& hints) {
  for (const Hint& hint : hints) {
    if (hint.startS < 0) continue;
    const double left = std::max<double>(plot.left, XOf(plot, view, hint.startS * kSampleRate));
    const double right = std::min<double>(
        plot.right() + 1, XOf(plot, view, std::max(hint.startS, hint.endS) * kSampleRate));
    if (right < plot.left || left > plot.right()) continue;
    canvas.FillRect({left, static_cast<double>(lane.top), std::max(3.0, right - left),
                     static_cast<double>(lane.height)},
                    kHintBand);
  }
}

// Over the trace, each band's bar on top (if `bars`: the detail keeps its
// lane's edges for the full-scale lines) and the hint's short name in words
// on white under it, in the first of three rows where it clears the names
// before it; a name that clears none is left out.
void DrawHintLabels(Canvas& canvas, const PixelRect& lane, const PixelRect& plot,
                    const ViewRange& view, const std::vector<Hint>& hints, bool bars) {
  constexpr int kLabelRows = 3;
  double rowEnds[kLabelRows] = {-1e9, -1e9, -1e9};
  for (const Hint& hint : hints) {
    if (hint.startS < 0) continue;
    const double start = XOf(plot, view, hint.startS * kSampleRate);
    const double left = std::max<double>(plot.left, start);
    const double right = std::min<double>(
        plot.right() + 1, XOf(plot, view, std::max(hint.startS, hint.endS) * kSampleRate));
    if (right < plot.left || left > plot.right()) continue;
    if (bars) {
      canvas.FillRect({left, static_cast<double>(lane.top), std::max(3.0, right - left),
                       static_cast<double>(kHintBarHeight)},
                      kHintColour);
    }
    const std::string name = HintName(hint);
    const double width = WholeWidth(canvas, name) + 6;
    const double at = std::min(left, plot.right() - width);
    const int height = static_cast<int>(WholeLineHeight(canvas)) + 2;
    int row = 0;
    while (row < kLabelRows && at < rowEnds[row]) ++row;
    if (row == kLabelRows || at < plot.left ||
        kHintBarHeight + (row + 1) * height > lane.height)
      continue;
    const Rect box{at, static_cast<double>(lane.top + kHintBarHeight + row * height), width,
                   static_cast<double>(height)};
    canvas.FillRect(box, kBackground);
    canvas.SetPen(kHintColour, 1);
    canvas.DrawRect({box.left, box.top, box.width - 1, box.height - 1});
    canvas.DrawTextIn(box, name, kCentred);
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
void DrawDensity(Canvas& canvas, const PixelRect& lane, const Columns& columns, std::int64_t limit,
                 Colour colour, IsSet set) {
  std::vector<double> shares(static_cast<std::size_t>(std::max(0, columns.plot.width)), 0.0);
  for (int column = 0; column < columns.plot.width; ++column) {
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
  for (int column = 0; column < columns.plot.width; ++column) {
    const double height =
        std::min(1.0, shares[static_cast<std::size_t>(column)] / dense) * lane.height;
    if (height <= 0) continue;
    canvas.FillRect({static_cast<double>(columns.plot.left + column), lane.bottom() + 1 - height,
                     1, height},
                    colour);
  }
}

void DrawFlagLane(Canvas& canvas, const PixelRect& lane, const Columns& columns,
                  const TracedStretch& traced, std::vector<std::uint8_t> StageTrace::*flags,
                  Colour colour) {
  const auto flagAt = [&](std::int64_t s) {
    std::size_t offset = 0;
    return static_cast<double>((traced.At(s, &offset).*flags)[offset]);
  };
  const PixelRect inner = lane.adjusted(0, 2, 0, -2);
  if (columns.view.span / std::max(1, columns.plot.width) >= kDenseSamplesPerColumn) {
    DrawDensity(canvas, inner, columns, traced.end(), colour,
                [&](std::int64_t s) { return flagAt(s) != 0; });
  } else {
    DrawColumns(canvas, inner, columns, traced.end(), colour, flagAt);
  }
}

void DrawBits(Canvas& canvas, const PixelRect& bitLane, const PixelRect& plot,
              const ViewRange& view, const TracedStretch& traced) {
  const double pixelsPerBit =
      static_cast<double>(kSamplesPerBit) * plot.width / static_cast<double>(view.span);
  if (pixelsPerBit < kDensePixelsPerBit) {
    // Per pixel column, the share of 1 bits among those taken there, above
    // a baseline where any were: idle 1s, the preamble's half, the data's
    // mix and the silence between frames tell apart.
    std::vector<int> taken(static_cast<std::size_t>(std::max(0, plot.width)), 0);
    std::vector<int> ones(taken.size(), 0);
    for (const StageTrace* trace : traced.traces()) {
      for (const TracedBit& bit : trace->bits) {
        const int column =
            static_cast<int>(XOf(plot, view, static_cast<double>(bit.sample))) - plot.left;
        if (column < 0 || column >= plot.width) continue;
        ++taken[static_cast<std::size_t>(column)];
        ones[static_cast<std::size_t>(column)] += bit.value;
      }
    }
    const PixelRect bars = bitLane.adjusted(0, 2, 0, -2);
    for (int column = 0; column < plot.width; ++column) {
      const int count = taken[static_cast<std::size_t>(column)];
      if (count == 0) continue;
      const double height =
          std::max(1.0, ones[static_cast<std::size_t>(column)] * bars.height / static_cast<double>(count));
      canvas.FillRect({static_cast<double>(plot.left + column), bars.bottom() + 1 - height, 1,
                       height},
                      kBitDensityColour);
    }
    return;
  }
  for (const StageTrace* trace : traced.traces()) {
    for (const TracedBit& bit : trace->bits) {
      const double x = XOf(plot, view, static_cast<double>(bit.sample));
      if (x < plot.left || x > plot.right()) continue;
      canvas.SetPen(kBitColour, 1);
      canvas.DrawLine({x, static_cast<double>(bitLane.top)},
                      {x, bitLane.top + bitLane.height / 3.0});
      if (pixelsPerBit >= 9) {
        canvas.DrawTextIn(
            {x - 8, bitLane.top + bitLane.height / 3.0, 16, bitLane.height * 2 / 3.0},
            std::to_string(bit.value), kCentred);
      }
    }
  }
}

// The bytes, the sync words and END or CUT, kept inside their lane.
void DrawFrames(Canvas& canvas, const PixelRect& frameLane, const PixelRect& plot,
                const ViewRange& view, const TracedStretch& traced,
                const RecordingAnalysis& analysis) {
  canvas.Save();
  canvas.ClipTo(frameLane);
  for (const StageTrace* trace : traced.traces()) {
    for (const TracedByte& byte : trace->bytes) {
      const std::int64_t first = traced.BitSample(byte.firstBit);
      const std::int64_t last = traced.BitSample(byte.firstBit + 7);
      if (first < 0 || last < 0) continue;
      const double left = XOf(plot, view, static_cast<double>(first) - kSamplesPerBit / 2.0);
      const double right = XOf(plot, view, static_cast<double>(last) + kSamplesPerBit / 2.0);
      if (right < plot.left || left > plot.right()) continue;
      const Rect box{left, frameLane.top + 2.0, right - left, frameLane.height / 2.0};
      canvas.FillRect(box, kByteFill);
      canvas.SetPen(kSamplesColour, 1);
      canvas.DrawRect(box);
      const std::string hex = HexBytes({byte.value});
      if (box.width > WholeWidth(canvas, hex) + 2) canvas.DrawTextIn(box, hex, kCentred);
      if (byte.endsFrame) {
        canvas.SetPen(kEndColour, 1);
        canvas.DrawTextIn({right + 2, box.top, 40, box.height}, "END",
                          drawing::kAlignLeft | drawing::kAlignVCentre);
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
      canvas.SetPen(doubtful ? kDoubtfulColour : kEndColour, 2);
      canvas.DrawLine({x, static_cast<double>(frameLane.top)},
                      {x, static_cast<double>(frameLane.bottom())});
      canvas.DrawText({x + 3, frameLane.bottom() - 2.0}, doubtful ? "sync, doubtful frame" : "sync");
    }
  }
  // A frame that the end of the input cut off.
  if (!analysis.frames.empty() && !analysis.frames.back().ended &&
      view.end() >= analysis.sampleCount) {
    const double x = XOf(plot, view, static_cast<double>(analysis.sampleCount));
    canvas.SetPen(kCutColour, 2);
    canvas.DrawLine({x - 1, static_cast<double>(frameLane.top)},
                    {x - 1, static_cast<double>(frameLane.bottom())});
    canvas.DrawTextIn({x - 36, frameLane.top + frameLane.height / 2.0, 32, frameLane.height / 2.0},
                      "CUT", drawing::kAlignRight | drawing::kAlignVCentre);
  }
  canvas.Restore();
}

}  // namespace

PixelRect OverviewPlotArea(const PixelRect& area) {
  return area.adjusted(kLaneLabelWidth, 2, -4, -kTimeAxisHeight);
}

double SamplesScale(const RecordingAnalysis& analysis, const ViewRange& view) {
  const double peak = PeakOf(analysis, view.start, view.end());
  return std::clamp(std::exp2(std::ceil(std::log2(peak))), std::exp2(-31.0), 1.0);
}

void PaintPlaceholder(Canvas& canvas, const PixelRect& area, const std::string& text) {
  canvas.FillRect(area, kBackground);
  canvas.SetPen(kLabel, 1);
  canvas.DrawTextIn(area, text, kCentred | drawing::kWordWrap);
}

void PaintOverview(Canvas& canvas, const PixelRect& area, const ViewedRecording& viewed) {
  PaintOverviewBackground(canvas, area, viewed);
  PaintOverviewStretch(canvas, area, viewed);
}

namespace {

// The overview's rows: the envelope, the frames' strip, the waterfall.
struct OverviewRows {
  PixelRect envelope, frameStrip, waterfall;
};

OverviewRows OverviewRowsOf(const PixelRect& plot) {
  const int waterfallHeight = std::clamp(plot.height / 3, 10, 40);
  OverviewRows rows;
  rows.waterfall = {plot.left, plot.bottom() + 1 - waterfallHeight, plot.width, waterfallHeight};
  rows.frameStrip = {plot.left, rows.waterfall.top - 1 - kFrameStripHeight, plot.width,
                     kFrameStripHeight};
  rows.envelope = {plot.left, plot.top, plot.width, rows.frameStrip.top - 1 - plot.top};
  return rows;
}

}  // namespace

// A frame with a bar along the envelope's foot: a tint over the marks and
// their words would take their contrast.
void PaintOverviewStretch(Canvas& canvas, const PixelRect& area, const ViewedRecording& viewed) {
  const PixelRect plot = OverviewPlotArea(area);
  const ViewRange whole = WholeRecording(viewed.analysis->sampleCount);
  const double left = XOf(plot, whole, static_cast<double>(viewed.view.start));
  const double right = XOf(plot, whole, static_cast<double>(viewed.view.end()));
  const PixelRect envelope = OverviewRowsOf(plot).envelope;
  const Rect stretch{left, static_cast<double>(plot.top), std::max(2.0, right - left),
                     static_cast<double>(plot.height)};
  canvas.FillRect({stretch.left, envelope.bottom() - 3.0, stretch.width, 4}, kDecisionColour);
  canvas.SetPen(kDecisionColour, 2);
  canvas.DrawRect({stretch.left + 1, stretch.top + 1, stretch.width - 2, stretch.height - 2});
}

void PaintOverviewBackground(Canvas& canvas, const PixelRect& area, const ViewedRecording& viewed) {
  const RecordingAnalysis& analysis = *viewed.analysis;
  canvas.FillRect(area, kLaneShade);
  const PixelRect plot = OverviewPlotArea(area);
  const auto [envelope, frameStrip, waterfall] = OverviewRowsOf(plot);
  canvas.SetPen(kLabel, 1);
  canvas.SetFontPoints(8, false);
  const auto label = [&](const PixelRect& rect, const std::string& text) {
    canvas.DrawTextIn(PixelRect{area.left + 4, rect.top, kLaneLabelWidth - 8, rect.height}, text,
                      drawing::kAlignLeft | drawing::kAlignVCentre);
  };
  label(envelope, "whole recording");
  label(frameStrip.adjusted(0, -2, 0, 2), "frames");
  label(waterfall, "spectrum");
  const ViewRange whole = WholeRecording(analysis.sampleCount);
  canvas.FillRect(envelope, kBackground);
  if (viewed.diagnostics != nullptr)
    DrawHintBands(canvas, envelope, plot, whole, viewed.diagnostics->hints);
  DrawEnvelope(canvas, envelope, plot, whole, analysis, SamplesScale(analysis, whole));
  canvas.FillRect(frameStrip, kBackground);
  DrawFrameMarks(canvas, frameStrip, plot, whole, analysis, false);
  if (viewed.diagnostics != nullptr) {
    DrawLostBursts(canvas, frameStrip, plot, whole, viewed.diagnostics->bursts, analysis.frames);
    DrawHintLabels(canvas, envelope, plot, whole, viewed.diagnostics->hints, true);
  }
  if (viewed.waterfall != nullptr && analysis.sampleCount > 0) {
    PaintSpectra(canvas, waterfall, whole, *viewed.samples, *viewed.waterfall);
    DrawWaterfallScale(canvas, waterfall,
                       PixelRect{area.left, waterfall.top, kLaneLabelWidth, waterfall.height});
  }
  const PixelRect axis{plot.left, plot.bottom() + 1, plot.width, kTimeAxisHeight};
  DrawTimeAxis(canvas, axis, plot, PixelRect{}, whole, analysis.sampleCount);
  canvas.SetPen(kLabel, 1);
  canvas.DrawTextIn(PixelRect{area.left + 4, axis.top, kLaneLabelWidth - 8, axis.height},
                    std::to_string(analysis.frames.size()) + " frames",
                    drawing::kAlignLeft | drawing::kAlignVCentre);
}

void PaintDetail(Canvas& canvas, const PixelRect& area, const ViewedRecording& viewed) {
  const RecordingAnalysis& analysis = *viewed.analysis;
  const ViewRange& view = viewed.view;
  const PixelRect plot = DetailPlotArea(area);
  DrawLaneFrames(canvas, area, plot);
  DrawTimeAxis(canvas, PixelRect{plot.left, area.top, plot.width, kTimeAxisHeight}, plot, plot,
               view, analysis.sampleCount);
  if (analysis.sampleCount == 0 || plot.width <= 0) return;
  const Columns columns{plot, view};
  const double scale = SamplesScale(analysis, view);
  const PixelRect samples = LaneRect(plot, Lane::kSamples);
  const std::vector<Hint> noHints;
  const std::vector<Hint>& hints = viewed.diagnostics != nullptr ? viewed.diagnostics->hints : noHints;
  DrawHintBands(canvas, samples, plot, view, hints);
  PaintSpectrogramLane(canvas, LaneRect(plot, Lane::kSpectrogram), view, *viewed.samples,
                       *viewed.waterfall);
  if (view.span > kWidestTracedSpan) {
    DrawLevelAxis(canvas, samples, scale, nullptr);
    DrawEnvelope(canvas, samples, plot, view, analysis, scale);
    DrawHintLabels(canvas, samples, plot, view, hints, false);
    DrawFrameMarks(canvas, LaneRect(plot, Lane::kFrames), plot, view, analysis, true);
    canvas.SetPen(kLabel, 1);
    const PixelRect marks = LaneRect(plot, Lane::kMarks);
    const PixelRect stages{marks.left, marks.top, marks.width,
                           LaneRect(plot, Lane::kBits).bottom() + 1 - marks.top};
    canvas.DrawTextIn(stages,
                      Format("Zoom in to %.2f s or less to see every stage",
                             static_cast<double>(kWidestTracedSpan) / kSampleRate),
                      kCentred);
    return;
  }
  const TracedStretch traced(*viewed.cache, view);
  const std::int64_t limit = traced.end();
  const auto sampleAt = [&](std::int64_t s) {
    std::size_t offset = 0;
    return traced.At(s, &offset).samples[offset];
  };
  const double dc = traced.Mean(view.start, view.end());
  DrawLevelAxis(canvas, samples, scale, &dc);
  DrawColumns(canvas, samples, columns, limit, kSamplesColour,
              [&](std::int64_t s) { return 0.5 + sampleAt(s) / kFullScale / scale / 2; });
  DrawHintLabels(canvas, samples, plot, view, hints, false);
  DrawLineFigure(canvas, samples,
                 samples.top + kHintBarHeight + static_cast<int>(WholeLineHeight(canvas)),
                 Format("DC %.4f", dc), kDcColour);
  DrawFlagLane(canvas, LaneRect(plot, Lane::kMarks), columns, traced, &StageTrace::marks,
               kMarksColour);
  DrawFlagLane(canvas, LaneRect(plot, Lane::kHeld), columns, traced, &StageTrace::held,
               kHeldColour);
  DrawFlagLane(canvas, LaneRect(plot, Lane::kGate), columns, traced, &StageTrace::gate,
               kGateColour);
  const PixelRect level = LaneRect(plot, Lane::kLevel);
  const auto levelShare = [](double value) {
    return (value - kLowestLevel) / static_cast<double>(kHighestLevel - kLowestLevel);
  };
  const int slicingY =
      level.bottom() - static_cast<int>(levelShare(kSlicingLevel) * level.height);
  canvas.SetPen(kSlicingColour, 1, drawing::Stroke::kDashed);
  DrawPixelLine(canvas, plot.left, slicingY, plot.right(), slicingY);
  DrawColumns(canvas, level, columns, limit, kLevelColour, [&](std::int64_t s) {
    std::size_t offset = 0;
    return levelShare(traced.At(s, &offset).levels[offset]);
  });
  DrawLineFigure(canvas, level, slicingY, "300", kSlicingColour);
  DrawFlagLane(canvas, LaneRect(plot, Lane::kDecisions), columns, traced, &StageTrace::decisions,
               kDecisionColour);
  DrawBits(canvas, LaneRect(plot, Lane::kBits), plot, view, traced);
  DrawFrames(canvas, LaneRect(plot, Lane::kFrames), plot, view, traced, analysis);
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
      return {AfterSyncWord(frame),
              "frame " + std::to_string(viewed.chosenFrame + 1) + ", after its sync word", true};
  }
  if (!traceable) return {ViewRange{}, std::string(), false};
  const auto first = std::lower_bound(
      frames.begin(), frames.end(), view.start,
      [](const Frame& frame, std::int64_t sample) { return frame.startSample < sample; });
  if (first != frames.end() && first->startSample < view.end()) {
    const std::int64_t start = AfterSyncWord(*first).start;
    return {ViewRange{start, std::max<std::int64_t>(1, view.end() - start)},
            "shown stretch, after its first sync word", true};
  }
  return {view, "shown stretch", true};
}

void PaintEye(Canvas& canvas, const PixelRect& area, const ViewedRecording& viewed) {
  const ShownEye shown = EyeShown(viewed);
  if (!shown.drawn) {
    PaintPlaceholder(canvas, area, "Eye diagram: zoom in or choose a frame");
    return;
  }
  PaintEyeDiagram(canvas, area, EyeDiagramOf(*viewed.cache, shown.bits), shown.what);
}
