#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include "signalview/window/viewed_recording.h"

// What lies under the pointer at `at` in a detail view drawn into `area`:
// the time, the sample number and the value of the lane there.
QString DetailReadout(const QRect& area, const ViewedRecording& viewed, QPoint at);
