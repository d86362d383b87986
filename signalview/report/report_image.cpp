#include "signalview/report/report_image.h"

#include <algorithm>

#include "signalview/report/report_sections.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/verdict_painter.h"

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
