// SignalView's command line, whatever it holds. Every form the usage shows,
// with any names (one that begins with "-" after "--"), is accepted as
// exactly what it says. An accepted line asks for help or the version only
// where it holds that option, gives a mode other than the window and
// listening only with a recording, and means what its plain form means: the options written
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
         a.recordings == b.recordings && a.reportPath == b.reportPath &&
         a.repairPath == b.repairPath && a.listenSource == b.listenSource &&
         a.listenJson == b.listenJson && a.udpFormat == b.udpFormat &&
         a.listenFolder == b.listenFolder;
}

// The options as the usage writes them; the recordings after "--" when a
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
  if (options.mode == Mode::kListen) {
    arguments.insert(arguments.end(), {"--listen", options.listenSource});
    if (options.listenJson) arguments.push_back("--json");
    if (!options.udpFormat.empty()) arguments.insert(arguments.end(), {"--udp-format", options.udpFormat});
    if (options.listenFolder != ".") arguments.insert(arguments.end(), {"--folder", options.listenFolder});
  }
  if (withRecording) {
    const bool likeAnOption =
        std::any_of(options.recordings.begin(), options.recordings.end(),
                    [](const std::string& name) { return name.size() > 1 && name[0] == '-'; });
    if (likeAnOption) arguments.push_back("--");
    arguments.insert(arguments.end(), options.recordings.begin(), options.recordings.end());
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
    const bool recordingGiven = !options->recordings.empty();
    const std::optional<SignalViewOptions> again = Parse(Written(*options, recordingGiven));
    Require(again && Same(*again, *options), "the options written out read back the same");
  }

  FuzzedDataProvider input(data, size);
  SignalViewOptions form;
  form.mode = input.PickValueInArray({Mode::kWindow, Mode::kSummary, Mode::kJson, Mode::kReport,
                                      Mode::kRepair, Mode::kListen, Mode::kHelp, Mode::kVersion});
  const bool plain = form.mode != Mode::kHelp && form.mode != Mode::kVersion;
  form.raw = plain && form.mode != Mode::kListen && input.ConsumeBool();
  const bool withRecording = form.mode != Mode::kWindow || input.ConsumeBool();
  if (form.mode == Mode::kReport) form.reportPath = Name(input);
  if (form.mode == Mode::kRepair) form.repairPath = Name(input);
  if (form.mode == Mode::kListen) {
    const int port = input.ConsumeIntegralInRange(1, 65535);
    form.listenSource = input.PickValueInArray(
        {std::string("-"), "udp:" + std::to_string(port), "udp:0.0.0.0:" + std::to_string(port),
         std::string("default"), std::string("alsa:hw:1")});
    form.listenJson = input.ConsumeBool();
    if (form.listenSource.rfind("udp:", 0) == 0 && input.ConsumeBool()) {
      form.udpFormat = input.PickValueInArray({"s16le", "rtp+s16be:24000:2", "f32le:48000"});
    }
    if (input.ConsumeBool()) form.listenFolder = Name(input);
  } else if (withRecording && plain) {
    const bool several = form.mode == Mode::kSummary || form.mode == Mode::kJson;
    for (int k = several ? input.ConsumeIntegralInRange(1, 3) : 1; k > 0; --k) {
      form.recordings.push_back(Name(input));
    }
    form.recording = form.recordings.front();
  }
  const std::optional<SignalViewOptions> parsed = Parse(Written(form, !form.recordings.empty()));
  Require(parsed && Same(*parsed, form), "every form of the usage is accepted as it says");
  return 0;
}
