#pragma once

#include <functional>
#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/source/recording_source.h"

// The whole pass over a recording that `source` has opened, and its
// diagnosis: what --summary, --json, --report and --repair begin with.
// False, with the reason, when SoX failed on the way.
bool DiagnoseRecording(RecordingSource& source, RecordingAnalysis* analysis,
                       Diagnostics* diagnostics, std::string* message,
                       SampleGatherers gatherers = SampleGatherers::kAlongside);

// --summary or --json of one recording: its text, or why it cannot be read.
struct RecordingReport {
  bool read = false;
  std::string text;     // SummaryText or JsonText
  std::string message;  // when it cannot be read
};
RecordingReport ReportRecording(const std::string& recording, bool raw, bool json,
                                SampleGatherers gatherers = SampleGatherers::kAlongside);

// Many recordings at once, each on a thread of its own up to `threads`
// (with its pass's gatherers on that thread, where there are several), the
// reports handed to `out` in the order given as soon as each and all
// before it are done. `done` hears how many are, after each.
void ReportRecordings(const std::vector<std::string>& recordings, bool raw, bool json,
                      unsigned threads,
                      const std::function<void(std::size_t index, const RecordingReport&)>& out,
                      const std::function<void(std::size_t done)>& done = {});

// The lines of an archive: a report as it stands for one recording of
// several, headed by its name (a JSON object gains "recording" first), or
// its own error object or lines.
std::string ArchiveEntry(const std::string& recording, const RecordingReport& report, bool json);

// --summary or --json of the recordings on standard output: one as it
// always was, several as ArchiveEntry has them, on every core, with a
// progress line on standard error where that is a terminal. The exit
// status: 0, or 2 when any recording could not be read (for one alone,
// the reason then goes to standard error).
int RunArchive(const std::vector<std::string>& recordings, bool raw, bool json);
