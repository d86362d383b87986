#pragma once

#include <string>

#include "signalview/window/viewed_recording.h"

// The --report picture of `recording` composed into a GDI bitmap through
// the canvas, as PNG in `target` (UTF-8), written in the safe form of
// WriteOutputFile, never onto `source` (the recording); or why not, in
// `message`.
enum class PictureWritten { kYes, kNoRoomToDraw, kNo };
PictureWritten WriteReportPicture(const ViewedRecording& recording, const std::string& title,
                                  const std::string& target, const std::string& source,
                                  std::string* message);
