#include <cstdio>
#include <string>

#include "command_line.h"
#include "diagnostics.h"
#include "recording_pass.h"
#include "recording_source.h"
#include "report_text.h"

namespace {

constexpr int kCannotRead = 2;

int PrintText(const SignalViewOptions& options) {
  RecordingSource source;
  std::string message;
  if (!source.Open(options.recording, options.raw, {}, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  const RecordingAnalysis analysis = AnalyseRecording(source.samples());
  const Diagnostics diagnostics = Diagnose(analysis, options.raw);
  const std::string text = options.mode == SignalViewOptions::Mode::kJson
                               ? JsonText(diagnostics, analysis.frames)
                               : SummaryText(diagnostics, analysis.frames);
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<SignalViewOptions> options = ParseSignalViewArguments(argc, argv);
  if (!options) {
    std::fputs(kSignalViewUsage, stderr);
    return kCannotRead;
  }
  return PrintText(*options);
}
