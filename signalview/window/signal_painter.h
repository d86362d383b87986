#pragma once

#include <QPainter>
#include <QRect>

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/view_range.h"

// Drawing of the two views, shared by the window and the --report picture.

// Wider stretches than this are drawn from the overview's envelope: tracing
// every stage for them would take longer than a repaint may.
constexpr std::int64_t kWidestTracedSpan = 8 * static_cast<std::int64_t>(kCheckpointSamples);

// The part of the detail view's rectangle where samples are drawn, right of
// the lane names.
QRect DetailPlotArea(const QRect& area);

// Where the overview draws the whole recording.
QRect OverviewPlotArea(const QRect& area);

// The sample under x in the detail view's plot area.
std::int64_t SampleAtX(const QRect& plot, const ViewRange& view, int x);

// The level envelope of the whole recording, the frames as marks along it
// and the detail view's stretch.
void PaintOverview(QPainter& painter, const QRect& area, const RecordingAnalysis& analysis,
                   const ViewRange& detail);

// Every stage over the view's stretch, one lane each.
void PaintDetail(QPainter& painter, const QRect& area, const RecordingAnalysis& analysis,
                 DetailCache& cache, const ViewRange& view);

// What an empty view shows.
void PaintPlaceholder(QPainter& painter, const QRect& area, const QString& text);
