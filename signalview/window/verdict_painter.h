#pragma once

#include <vector>

#include "signalview/drawing/canvas.h"
#include "signalview/report/report_sections.h"

// The verdict and the figures as the --report picture draws them.

// A heading, then one row per line: the hint's short name in bold, where
// it applies, its sentence wrapped beside them; the calm line alone.
// The font shrinks until every line fits.
void PaintVerdict(drawing::Canvas& canvas, drawing::Rect area,
                  const std::vector<VerdictLine>& lines);
// The height the verdict takes across `width` in the canvas's font.
double VerdictHeight(drawing::Canvas& canvas, double width, const std::vector<VerdictLine>& lines);

// The groups in three columns, each under its heading, every line wrapped
// in its column; the font shrinks until all fits.
void PaintFigures(drawing::Canvas& canvas, drawing::Rect area,
                  const std::vector<FigureSection>& sections);
