#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

#include "signalview/analysis/eye_diagram.h"

// The eye diagram as a density picture: the time from a bit before the
// sampling instant to a bit after it across, the filter level up, with the
// slicing level 300 and the instant marked, and what it shows in words on
// top. `what` names the stretch ("shown stretch", "frame 3").
void PaintEyeDiagram(QPainter& painter, const QRect& area, const EyeDiagram& eye,
                     const QString& what);

// One line on the eye: how many bits, and how far it opens.
QString EyeCaption(const EyeDiagram& eye);
