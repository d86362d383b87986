#pragma once

#include <QImage>
#include <QString>

#include "signalview/window/viewed_recording.h"

// The --report picture: the overview on top, the first frame (or, without
// one, the stretch with the strongest signal) in detail, the diagnostics
// and the eye diagram of that stretch below.
constexpr int kReportWidth = 1200;
constexpr int kReportHeight = 900;
constexpr int kReportOverviewHeight = 140;
constexpr int kReportDetailHeight = 520;
constexpr int kReportEyeWidth = 320;

// `recording` without its view: the picture chooses the stretch.
QImage RenderReport(ViewedRecording recording, const QString& title);
