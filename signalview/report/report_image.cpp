#include "signalview/report/report_image.h"

#include <algorithm>

#include "signalview/report/report_sections.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/verdict_painter.h"

namespace {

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

ReportRegions ReportLayout(int verdictHeight) {
  constexpr int kTitleHeight = 24;
  constexpr int kOverviewHeight = 120;
  const int verdict = std::clamp(verdictHeight, 40, 150);
  ReportRegions regions;
  regions.title = {0, 0, kReportWidth, kTitleHeight};
  regions.verdict = {0, kTitleHeight, kReportWidth, verdict};
  regions.overview = {0, regions.verdict.bottom() + 1, kReportWidth, kOverviewHeight};
  const int top = regions.overview.bottom() + 1;
  const int height = kReportHeight - kReportFiguresHeight - top;
  regions.detail = {0, top, kReportWidth - kReportEyeWidth, height};
  regions.eye = {kReportWidth - kReportEyeWidth, top, kReportEyeWidth, height};
  regions.figures = {0, kReportHeight - kReportFiguresHeight, kReportWidth, kReportFiguresHeight};
  return regions;
}

namespace {

// The report's text is drawn at 8 points.
constexpr double kReportPoints = 8;

}  // namespace

ReportRegions ReportLayoutOf(drawing::Canvas& canvas, const Diagnostics& diagnostics,
                             const std::vector<Frame>& frames) {
  canvas.Save();
  canvas.SetFontPoints(kReportPoints, false);
  const double verdictHeight = VerdictHeight(canvas, kReportWidth, VerdictLines(diagnostics, frames));
  canvas.Restore();
  return ReportLayout(static_cast<int>(verdictHeight));
}

ViewedRecording ReportViewed(ViewedRecording recording) {
  const RecordingAnalysis& analysis = *recording.analysis;
  recording.view = ReportDetail(analysis, *recording.diagnostics);
  recording.chosenFrame = -1;
  const auto first = std::lower_bound(
      analysis.frames.begin(), analysis.frames.end(), recording.view.start,
      [](const Frame& frame, std::int64_t sample) { return frame.startSample < sample; });
  if (first != analysis.frames.end() && first->startSample < recording.view.end())
    recording.chosenFrame = static_cast<int>(first - analysis.frames.begin());
  return recording;
}

void PaintReport(drawing::Canvas& canvas, const ViewedRecording& recording,
                 const std::string& title) {
  const ViewedRecording shown = ReportViewed(recording);
  const RecordingAnalysis& analysis = *shown.analysis;
  const Diagnostics& diagnostics = *shown.diagnostics;
  const std::vector<VerdictLine> verdict = VerdictLines(diagnostics, analysis.frames);
  canvas.FillRect({0, 0, kReportWidth, kReportHeight}, {0xFF, 0xFF, 0xFF});
  const ReportRegions regions = ReportLayoutOf(canvas, diagnostics, analysis.frames);
  canvas.SetPen({0x00, 0x00, 0x00}, 1);
  canvas.SetFontPoints(10, true);
  canvas.DrawTextIn(regions.title.adjusted(8, 0, -8, 0), title,
                    drawing::kAlignLeft | drawing::kAlignVCentre);
  canvas.SetFontPoints(kReportPoints, false);
  PaintVerdict(canvas, regions.verdict, verdict);
  PaintOverview(canvas, regions.overview, shown);
  PaintDetail(canvas, regions.detail, shown);
  PaintEye(canvas, regions.eye, shown);
  PaintFigures(canvas, regions.figures, FigureSections(diagnostics, analysis.frames.size()));
}
