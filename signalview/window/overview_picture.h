#pragma once

#include <memory>

#include "signalview/drawing/canvas.h"
#include "signalview/window/viewed_recording.h"

// The overview as a window repaints it: what does not move (the envelope,
// the frame ticks, the waterfall, the time axis) drawn once for each size
// and recording, and only the detail stretch's mark over it each time.
class OverviewPicture {
 public:
  void Paint(drawing::Canvas& canvas, const drawing::PixelRect& area, const ViewedRecording& viewed);

  // For another recording: the next Paint draws everything again.
  void Clear() { background_.reset(); }

 private:
  std::unique_ptr<drawing::Picture> background_;
};
