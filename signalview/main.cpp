#include <cstdio>
#include <cstring>
#include <string>

#include "diagnostics.h"
#include "recording_pass.h"
#include "recording_source.h"
#include "report_text.h"

namespace {

constexpr int kCannotRead = 2;

const char kUsage[] =
    "usage: SignalView [--raw] [--summary | --json | --report OUT.png] [RECORDING]\n";

}  // namespace

int main(int argc, char** argv) {
  bool raw = false;
  bool summary = false;
  bool json = false;
  std::string recording;
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    if (argument == "--raw") {
      raw = true;
    } else if (argument == "--summary") {
      summary = true;
    } else if (argument == "--json") {
      json = true;
    } else {
      recording = argument;
    }
  }
  RecordingSource source;
  std::string message;
  if (!source.Open(recording, raw, {}, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  const RecordingAnalysis analysis = AnalyseRecording(source.samples());
  const Diagnostics diagnostics = Diagnose(analysis, raw);
  const std::string text =
      json ? JsonText(diagnostics, analysis.frames) : SummaryText(diagnostics, analysis.frames);
  std::fputs(text.c_str(), stdout);
  (void)summary;
  (void)kUsage;
  return 0;
}
