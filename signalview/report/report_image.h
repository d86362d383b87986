#pragma once

#include <string>
#include <vector>

#include "signalview/drawing/canvas.h"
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
  drawing::PixelRect title, verdict, overview, detail, eye, figures;
};
constexpr int kReportFiguresHeight = 256;
constexpr int kReportEyeWidth = 320;
ReportRegions ReportLayout(int verdictHeight);
// The regions of the picture of a recording with these diagnostics, its
// verdict measured on `canvas`.
ReportRegions ReportLayoutOf(drawing::Canvas& canvas, const Diagnostics& diagnostics,
                             const std::vector<Frame>& frames);

// The picture of `recording` (without its view: the picture chooses the
// stretch) on `canvas`, from its top left, kReportWidth by kReportHeight.
void PaintReport(drawing::Canvas& canvas, const ViewedRecording& recording,
                 const std::string& title);
