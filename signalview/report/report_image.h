#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include "signalview/report/report_view.h"
#include "signalview/window/viewed_recording.h"

// The --report picture, in the window's regions: the title, the verdict,
// the overview, the first burst of tones in detail (without one the first
// frame, without frames the stretch with the strongest signal) with its
// eye diagram beside it, and the figures in groups below.
constexpr int kReportWidth = 1200;
constexpr int kReportHeight = 900;

// Where the picture puts each region: the verdict as tall as its lines
// (within bounds), the detail and the eye take what it leaves.
struct ReportRegions {
  QRect title, verdict, overview, detail, eye, figures;
};
constexpr int kReportFiguresHeight = 256;
constexpr int kReportEyeWidth = 320;
ReportRegions ReportLayout(int verdictHeight);
// The regions of the picture of a recording with these diagnostics.
ReportRegions ReportLayoutOf(const Diagnostics& diagnostics, const std::vector<Frame>& frames);

// `recording` without its view: the picture chooses the stretch.
QImage RenderReport(const ViewedRecording& recording, const QString& title);
