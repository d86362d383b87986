#pragma once

#include <QImage>
#include <QString>

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"

// The --report picture: the overview on top, the first frame (or, without
// one, the stretch with the strongest signal) in detail, the diagnostics
// below.
constexpr int kReportWidth = 1200;
constexpr int kReportHeight = 900;
constexpr int kReportOverviewHeight = 110;
constexpr int kReportDetailHeight = 500;

QImage RenderReport(const RecordingAnalysis& analysis, DetailCache& cache,
                    const Diagnostics& diagnostics, const QString& title);
