#pragma once

#include <string>

#include "signalview/drawing/canvas.h"
#include "signalview/window/viewed_recording.h"

// What lies under the pointer at x, y in a detail view drawn into `area`:
// the time, the sample number and the value of the lane there; empty off
// the recording.
std::string DetailReadout(const drawing::PixelRect& area, const ViewedRecording& viewed, int x,
                          int y);
