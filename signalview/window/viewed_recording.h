#pragma once

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/view_range.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/source/sample_file.h"

// What the views draw of one recording, owned by the window (or the
// --report picture): its samples and what the pass and the diagnostics
// made of them, the detail stretch and the frame chosen last.
struct ViewedRecording {
  const RecordingAnalysis* analysis = nullptr;
  const Diagnostics* diagnostics = nullptr;
  const Waterfall* waterfall = nullptr;
  SampleFile* samples = nullptr;
  DetailCache* cache = nullptr;
  ViewRange view;
  int chosenFrame = -1;
};
