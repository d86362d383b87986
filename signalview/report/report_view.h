#pragma once

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/view_range.h"
#include "signalview/window/viewed_recording.h"

// The stretch that the --report picture shows in detail, which the window
// opens on: the first burst of tones (without one the first frame, without
// frames the stretch with the strongest signal).
ViewRange ReportDetail(const RecordingAnalysis& analysis, const Diagnostics& diagnostics);

// `recording` showing that stretch, with the first frame that begins in it
// chosen (none when no frame does).
ViewedRecording ReportViewed(ViewedRecording recording);
