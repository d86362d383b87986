#pragma once

#include <QPainter>
#include <QRect>
#include <vector>

#include "signalview/report/report_sections.h"

// The verdict and the figures as the --report picture draws them.

// A heading, then one row per line: the hint's short name in bold, where
// it applies, its sentence wrapped beside them; the calm line alone.
// The font shrinks until every line fits.
void PaintVerdict(QPainter& painter, const QRect& area, const std::vector<VerdictLine>& lines);
// The height the verdict takes across `width` in the painter's font.
int VerdictHeight(QPainter& painter, int width, const std::vector<VerdictLine>& lines);

// The groups in three columns, each under its heading, every line wrapped
// in its column; the font shrinks until all fits.
void PaintFigures(QPainter& painter, const QRect& area, const std::vector<FigureSection>& sections);
