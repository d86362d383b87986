#include "signalview/report/report_image.h"

#include <QPainter>
#include <algorithm>

#include "signalview/report/report_sections.h"
#include "signalview/drawing/canvas_qt.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/verdict_painter.h"

ReportRegions ReportLayout(int verdictHeight) {
  constexpr int kTitleHeight = 24;
  constexpr int kOverviewHeight = 120;
  const int verdict = std::clamp(verdictHeight, 40, 150);
  ReportRegions regions;
  regions.title = QRect(0, 0, kReportWidth, kTitleHeight);
  regions.verdict = QRect(0, kTitleHeight, kReportWidth, verdict);
  regions.overview = QRect(0, regions.verdict.bottom() + 1, kReportWidth, kOverviewHeight);
  const int top = regions.overview.bottom() + 1;
  const int height = kReportHeight - kReportFiguresHeight - top;
  regions.detail = QRect(0, top, kReportWidth - kReportEyeWidth, height);
  regions.eye = QRect(kReportWidth - kReportEyeWidth, top, kReportEyeWidth, height);
  regions.figures = QRect(0, kReportHeight - kReportFiguresHeight, kReportWidth, kReportFiguresHeight);
  return regions;
}

namespace {

// The report's text is drawn at 8 points.
QFont ReportFont(QFont font) {
  font.setPointSize(8);
  return font;
}

}  // namespace

ReportRegions ReportLayoutOf(const Diagnostics& diagnostics, const std::vector<Frame>& frames) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  painter.setFont(ReportFont(painter.font()));
  drawing::QtCanvas canvas(painter);
  return ReportLayout(static_cast<int>(
      VerdictHeight(canvas, kReportWidth, VerdictLines(diagnostics, frames))));
}

QImage RenderReport(const ViewedRecording& recording, const QString& title) {
  const ViewedRecording shown = ReportViewed(recording);
  const RecordingAnalysis& analysis = *shown.analysis;
  const Diagnostics& diagnostics = *shown.diagnostics;
  const std::vector<VerdictLine> verdict = VerdictLines(diagnostics, analysis.frames);
  QImage image(kReportWidth, kReportHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const ReportRegions regions = ReportLayoutOf(diagnostics, analysis.frames);
  painter.setPen(Qt::black);
  const QFont base = painter.font();
  QFont font = base;
  font.setPointSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(regions.title.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
  painter.setFont(ReportFont(base));
  drawing::QtCanvas canvas(painter);
  PaintVerdict(canvas, drawing::RectOf(regions.verdict), verdict);
  PaintOverview(painter, regions.overview, shown);
  PaintDetail(painter, regions.detail, shown);
  PaintEye(painter, regions.eye, shown);
  PaintFigures(canvas, drawing::RectOf(regions.figures),
               FigureSections(diagnostics, analysis.frames.size()));
  return image;
}
