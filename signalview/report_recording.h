#pragma once

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/console_modes.h"
#include "signalview/window/viewed_recording.h"

// What the painters of the --report picture draw of an analysed recording:
// its detail traces and its waterfall beside it. `analysed` must outlive it.
class ReportRecording {
 public:
  explicit ReportRecording(signalview::AnalysedRecording& analysed);
  ReportRecording(const ReportRecording&) = delete;
  ReportRecording& operator=(const ReportRecording&) = delete;

  const ViewedRecording& viewed() const { return viewed_; }

 private:
  DetailCache cache_;
  Waterfall waterfall_;
  ViewedRecording viewed_;
};
