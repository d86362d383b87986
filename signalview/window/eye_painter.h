#pragma once

#include <string>

#include "signalview/analysis/eye_diagram.h"
#include "signalview/drawing/canvas.h"

// The eye diagram as a density picture: the time from a bit before the
// sampling instant to a bit after it across, the filter level up, with the
// slicing level 300 and the instant marked, and what it shows in words on
// top. `what` names the stretch ("shown stretch", "frame 3").
void PaintEyeDiagram(drawing::Canvas& canvas, drawing::Rect area, const EyeDiagram& eye,
                     const std::string& what);

// One line on the eye: how many bits, and how far it opens.
std::string EyeCaption(const EyeDiagram& eye);
