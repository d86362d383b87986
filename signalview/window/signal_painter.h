#pragma once

#include <string>

#include "signalview/drawing/canvas.h"
#include "signalview/window/viewed_recording.h"

// Drawing of the overview, the detail view and the eye diagram, shared by
// the window and the --report picture.

// Where the overview draws the whole recording.
drawing::PixelRect OverviewPlotArea(const drawing::PixelRect& area);

// The whole recording: its level envelope with each hint's stretch marked,
// the frames as ticks in a strip of their own (bursts without a complete
// frame in red), the waterfall, and the detail view's stretch.
void PaintOverview(drawing::Canvas& canvas, const drawing::PixelRect& area,
                   const ViewedRecording& viewed);
// The same in two parts: all but the detail view's stretch, and that.
void PaintOverviewBackground(drawing::Canvas& canvas, const drawing::PixelRect& area,
                             const ViewedRecording& viewed);
void PaintOverviewStretch(drawing::Canvas& canvas, const drawing::PixelRect& area,
                          const ViewedRecording& viewed);

// Every stage over the view's stretch, one lane each.
void PaintDetail(drawing::Canvas& canvas, const drawing::PixelRect& area,
                 const ViewedRecording& viewed);

// The bits of a frame after its sync word: the preamble's and the sync
// word's regular pattern would open the eye's picture wider or narrower
// than the data's bits.
ViewRange AfterSyncWord(const Frame& frame);

// What the eye diagram shows: the bits after the sync word of the frame
// chosen last while it begins in the detail (or the detail is too wide to
// trace), else of the shown stretch from its first sync word on (all of it
// without one); `what` names it. Not drawn when the stretch is too wide
// and no frame is chosen.
struct ShownEye {
  ViewRange bits;
  std::string what;
  bool drawn = false;
};
ShownEye EyeShown(const ViewedRecording& viewed);

void PaintEye(drawing::Canvas& canvas, const drawing::PixelRect& area,
              const ViewedRecording& viewed);

// What an empty view shows.
void PaintPlaceholder(drawing::Canvas& canvas, const drawing::PixelRect& area,
                      const std::string& text);

// The samples lane's scale: the power of two of full scale (1, 1/2, 1/4,
// ...) at or above the stretch's peak.
double SamplesScale(const RecordingAnalysis& analysis, const ViewRange& view);
