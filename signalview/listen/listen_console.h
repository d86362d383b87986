#pragma once

#include "signalview/listen/listen_run.h"

// --listen SOURCE --json: each frame, and each gap, as a line of JSON on
// standard output as soon as it is known; what the user should know on
// standard error. Ctrl+C (or the input's end) ends it with the recording
// and everything else written. The exit status: 0, or 2 when the source
// could not be read.
int ListenToConsole(const ListenSettings& settings);
