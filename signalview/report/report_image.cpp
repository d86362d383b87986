#include "signalview/report/report_image.h"

#include <QPainter>
#include <algorithm>

#include "signalview/report/report_text.h"
#include "signalview/window/signal_painter.h"

namespace {

constexpr int kTitleHeight = 24;
constexpr std::int64_t kStrongestStretch = 4800;  // 0.1 s

// From the start of the first burst through the first frame that begins in
// it (or to the burst's end), as wide as the stages can be traced at most.
ViewRange FirstBurst(const Burst& burst, const RecordingAnalysis& analysis) {
  const std::int64_t margin = 8 * kSamplesPerBit;
  const std::int64_t start = burst.startSample - margin;
  std::int64_t end = burst.endSample + margin;
  for (const Frame& frame : analysis.frames) {
    if (frame.startSample >= burst.startSample && frame.startSample < burst.endSample) {
      end = AroundFrame(frame, analysis.sampleCount).end();
      break;
    }
  }
  const std::int64_t span = std::clamp(end - start, kStrongestStretch, kWidestTracedSpan);
  return Pan(ViewRange{0, span}, start, analysis.sampleCount);
}

}  // namespace

ViewRange ReportDetail(const RecordingAnalysis& analysis, const Diagnostics& diagnostics) {
  if (!diagnostics.bursts.empty()) return FirstBurst(diagnostics.bursts.front(), analysis);
  if (!analysis.frames.empty()) return AroundFrame(analysis.frames.front(), analysis.sampleCount);
  std::size_t strongest = 0;
  std::int64_t widest = -1;
  for (std::size_t b = 0; b < analysis.envelope.size(); ++b) {
    const std::int64_t width =
        static_cast<std::int64_t>(analysis.envelope[b].high) - analysis.envelope[b].low;
    if (width > widest) {
      widest = width;
      strongest = b;
    }
  }
  const std::int64_t middle =
      static_cast<std::int64_t>(strongest * kBlockSamples + kBlockSamples / 2);
  return Pan(ViewRange{0, kStrongestStretch}, middle - kStrongestStretch / 2, analysis.sampleCount);
}

QImage RenderReport(ViewedRecording recording, const QString& title) {
  const RecordingAnalysis& analysis = *recording.analysis;
  const Diagnostics& diagnostics = *recording.diagnostics;
  QImage image(kReportWidth, kReportHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  QFont font = painter.font();
  font.setPointSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(8, 0, kReportWidth - 16, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   title);
  recording.view = ReportDetail(analysis, diagnostics);
  const QRect overview(0, kTitleHeight, kReportWidth, kReportOverviewHeight - kTitleHeight);
  PaintOverview(painter, overview, recording);
  const QRect detailArea(0, kReportOverviewHeight, kReportWidth, kReportDetailHeight);
  PaintDetail(painter, detailArea, recording);
  const int bottom = kReportOverviewHeight + kReportDetailHeight;
  PaintEye(painter,
           QRect(kReportWidth - kReportEyeWidth, bottom, kReportEyeWidth, kReportHeight - bottom),
           recording);

  font.setBold(false);
  font.setPointSize(8);  // the figures and the hints fit beside the eye
  painter.setFont(font);
  painter.setPen(Qt::black);
  QString text;
  for (const std::string& line : FigureLines(diagnostics, analysis.frames.size())) {
    text += QString::fromStdString(line) + u'\n';
  }
  for (const Hint& hint : diagnostics.hints) text += QString::fromStdString(hint.text) + u'\n';
  const int top = kReportOverviewHeight + kReportDetailHeight + 6;
  painter.drawText(QRect(8, top, kReportWidth - kReportEyeWidth - 16, kReportHeight - top - 8),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  return image;
}
