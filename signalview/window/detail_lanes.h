#pragma once

#include <cstdint>

#include "signalview/analysis/view_range.h"
#include "signalview/drawing/canvas.h"

// Where the detail view puts each stage: one lane each, under a time axis,
// right of the lanes' names.
enum class Lane {
  kSamples,
  kSpectrogram,
  kMarks,
  kHeld,
  kGate,
  kLevel,
  kDecisions,
  kBits,
  kFrames,
};
constexpr int kLaneCount = 9;
constexpr int kLaneLabelWidth = 110;
constexpr int kTimeAxisHeight = 18;

const char* LaneName(Lane lane);
// What the lane shows, in a sentence that begins with its name.
const char* LaneExplanation(Lane lane);

// The part of the detail view's rectangle where samples are drawn.
drawing::PixelRect DetailPlotArea(const drawing::PixelRect& area);

drawing::PixelRect LaneRect(const drawing::PixelRect& plot, Lane lane);

// The lane under y, if any.
bool LaneAt(const drawing::PixelRect& plot, int y, Lane* lane);

// x of a sample, and the sample under x, in a plot that shows `view`.
double XOf(const drawing::PixelRect& plot, const ViewRange& view, double sample);
std::int64_t SampleAtX(const drawing::PixelRect& plot, const ViewRange& view, int x);
