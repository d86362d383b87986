// SignalView's command line, whatever it holds. Every form the usage shows,
// with any names (one that begins with "-" after "--"), is accepted as
// exactly what it says. An accepted line asks for help or the version only
// where it holds that option, gives a mode other than the window only with
// a recording, and means what its plain form means: the options written
// out again as the usage writes them read back the same. A line that is
// refused says why.
//
// Input: the arguments, one a line; also, from the back, the form of the
// usage and, from the front, its names.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_arguments.h"
#include "signalview/command_line.h"

namespace {

using Mode = SignalViewOptions::Mode;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

std::optional<SignalViewOptions> Parse(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv;
  for (const std::string& each : arguments) argv.push_back(each.c_str());
  std::string error;
  std::optional<SignalViewOptions> options =
      ParseSignalViewArguments(static_cast<int>(argv.size()), argv.data(), &error);
  Require(options.has_value() || !error.empty(), "a refusal says why");
  return options;
}

// The help and the version mean nothing more, whatever came before them.
bool Same(const SignalViewOptions& a, const SignalViewOptions& b) {
  if (a.mode == Mode::kHelp || a.mode == Mode::kVersion) return a.mode == b.mode;
  return a.mode == b.mode && a.raw == b.raw && a.recording == b.recording &&
         a.reportPath == b.reportPath && a.repairPath == b.repairPath;
}

// The options as the usage writes them; the recording after "--" when its
// name would read as an option.
std::vector<std::string> Written(const SignalViewOptions& options, bool withRecording) {
  std::vector<std::string> arguments = {"SignalView"};
  if (options.mode == Mode::kHelp) return {"SignalView", "--help"};
  if (options.mode == Mode::kVersion) return {"SignalView", "--version"};
  if (options.raw) arguments.push_back("--raw");
  if (options.mode == Mode::kSummary) arguments.push_back("--summary");
  if (options.mode == Mode::kJson) arguments.push_back("--json");
  if (options.mode == Mode::kReport)
    arguments.insert(arguments.end(), {"--report", options.reportPath});
  if (options.mode == Mode::kRepair)
    arguments.insert(arguments.end(), {"--repair", options.repairPath});
  if (withRecording) {
    if (options.recording.size() > 1 && options.recording[0] == '-') arguments.push_back("--");
    arguments.push_back(options.recording);
  }
  return arguments;
}

std::string Name(FuzzedDataProvider& input) {
  std::string name = input.ConsumeRandomLengthString(64);
  name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
  return name.empty() ? "recording.wav" : name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments = FuzzArguments("SignalView", data, size);
  if (const std::optional<SignalViewOptions> options = Parse(arguments)) {
    const auto holds = [&](const char* option) {
      return std::find(arguments.begin() + 1, arguments.end(), option) != arguments.end();
    };
    Require(options->mode != Mode::kHelp || holds("--help"), "help only when asked");
    Require(options->mode != Mode::kVersion || holds("--version"), "the version only when asked");
    const bool recordingGiven = options->mode != Mode::kWindow || !options->recording.empty();
    const std::optional<SignalViewOptions> again = Parse(Written(*options, recordingGiven));
    Require(again && Same(*again, *options), "the options written out read back the same");
  }

  FuzzedDataProvider input(data, size);
  SignalViewOptions form;
  form.mode = input.PickValueInArray({Mode::kWindow, Mode::kSummary, Mode::kJson, Mode::kReport,
                                      Mode::kRepair, Mode::kHelp, Mode::kVersion});
  form.raw = form.mode != Mode::kHelp && form.mode != Mode::kVersion && input.ConsumeBool();
  const bool withRecording = form.mode != Mode::kWindow || input.ConsumeBool();
  if (form.mode == Mode::kReport) form.reportPath = Name(input);
  if (form.mode == Mode::kRepair) form.repairPath = Name(input);
  if (withRecording && form.mode != Mode::kHelp && form.mode != Mode::kVersion) {
    form.recording = Name(input);
  }
  const std::optional<SignalViewOptions> parsed = Parse(Written(form, !form.recording.empty()));
  Require(parsed && Same(*parsed, form), "every form of the usage is accepted as it says");
  return 0;
}
