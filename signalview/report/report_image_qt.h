#pragma once

#include <QImage>
#include <QString>

#include "signalview/window/viewed_recording.h"

// The --report picture of `recording` as an image.
QImage RenderReport(const ViewedRecording& recording, const QString& title);
