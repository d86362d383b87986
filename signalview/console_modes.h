#pragma once

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/command_line.h"
#include "signalview/source/recording_source.h"

// SignalView without its window: what the console modes need, which never
// start a window toolkit, and the command line's way to the part that does.
namespace signalview {

constexpr int kCannotWrite = 1;
constexpr int kCannotRead = 2;
constexpr int kNoRepair = 3;

// A recording read to its end and judged.
struct AnalysedRecording {
  RecordingSource source;
  RecordingAnalysis analysis;
  Diagnostics diagnostics;
};

// Reads and analyses the options' recording into `recording`; 0, or the
// exit status after the message on standard error.
int Analyse(const SignalViewOptions& options, AnalysedRecording* recording);

// The part of the program that shows a window or draws a picture: the
// window and --report.
using WindowPart = int (*)(const SignalViewOptions& options, int argc, char** argv);

// The window part of a program built without a window: it says so, exit 2.
int WithoutWindow(const SignalViewOptions& options, int argc, char** argv);

// The whole program after its standard streams are open: the command line,
// then --help, --version, --summary, --json, --repair and --listen --json
// here, the window, the live window and --report by `windowPart`. Returns the exit status.
int Run(int argc, char** argv, WindowPart windowPart);

}  // namespace signalview
