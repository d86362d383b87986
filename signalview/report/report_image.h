#pragma once

#include <QImage>
#include <QString>

#include "signalview/window/viewed_recording.h"

// The --report picture: the overview on top, the first burst of steady
// tones in detail (without one the first frame, without frames the stretch
// with the strongest signal), the diagnostics and the eye diagram of that
// stretch below.
constexpr int kReportWidth = 1200;
constexpr int kReportHeight = 900;
constexpr int kReportOverviewHeight = 130;
constexpr int kReportDetailHeight = 470;
constexpr int kReportEyeWidth = 320;

// The stretch that the picture shows in detail.
ViewRange ReportDetail(const RecordingAnalysis& analysis, const Diagnostics& diagnostics);

// `recording` without its view: the picture chooses the stretch.
QImage RenderReport(ViewedRecording recording, const QString& title);
