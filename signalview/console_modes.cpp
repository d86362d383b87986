#include "signalview/console_modes.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <new>
#include <string>

#include "common/bad_arguments.h"
#include "common/standard_streams.h"
#include "common/write_signals.h"
#include "signalview/listen/listen_console.h"
#include "signalview/repair/repair.h"
#include "signalview/repair/wav_writer.h"
#include "signalview/report/archive_run.h"
#include "signalview/source/host.h"
#include "signalview/source/output_file.h"

namespace signalview {
namespace {

// Shows the share done on standard error once the work has taken a second.
class ProgressLine {
 public:
  void Show(double share) {
    if (std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
    const int percent = static_cast<int>(100.0 * share);
    if (shown_ && percent == percent_) return;
    percent_ = percent;
    std::fprintf(stderr, "\rSignalView: trying corrections, %3d %%", percent);
    shown_ = true;
  }
  ~ProgressLine() {
    if (shown_) std::fputs("\n", stderr);
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool shown_ = false;
  int percent_ = -1;
};

// Text of --repair for the user: on standard output, unless the repaired
// recording goes there, when it goes on standard error instead.
std::function<void(const std::string&)> RepairTextOutput(const std::string& target) {
  if (!IsStandardOutput(target)) return WriteStandardOutput;
  return [](const std::string& text) { std::fputs(text.c_str(), stderr); };
}

// Whether the repaired recording, as long as the recording at 48 kHz, fits
// a WAV file; told before the work, which would otherwise be done in vain.
bool RepairFits(std::int64_t samples) {
  if (WavWriter::Fits(static_cast<std::uint64_t>(std::max<std::int64_t>(samples, 0)))) return true;
  std::fprintf(stderr,
               "SignalView: the repaired recording would take %" PRId64
               " bytes; at most 4294967295 (4 GiB) can be written\n",
               44 + 4 * samples);
  return false;
}

int Repair(const SignalViewOptions& options, const AnalysedRecording& recording) {
  const auto say = RepairTextOutput(options.repairPath);
  RepairReadings readings;
  std::string message;
  if (!readings.Describe(options.recording, options.raw, recording.diagnostics.label,
                         recording.source.samples(), &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  if (!RepairFits(readings.readings()[0].sampleCount)) return kCannotWrite;
  RepairFindings findings =
      PlanRepair(BasisOf(recording.analysis), recording.diagnostics, readings);
  if (!readings.Make(findings.candidates, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  {
    ProgressLine progress;
    RunRepair(findings, readings, [&progress](double share) {
      progress.Show(share);
      return true;
    });
  }
  say(RepairTable(findings, readings));
  if (!findings.chosen) {
    say("Nothing written.\n");
    return kNoRepair;
  }
  if (!WriteRepair(findings, readings, options.repairPath, options.recording, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotWrite;
  }
  say("Written to " + options.repairPath + ".\n");
  return 0;
}

int RunConsoleMode(const SignalViewOptions& options) {
  if (options.mode != SignalViewOptions::Mode::kRepair) {
    return RunArchive(options.recordings, options.raw,
                      options.mode == SignalViewOptions::Mode::kJson);
  }
  AnalysedRecording recording;
  if (const int status = Analyse(options, &recording)) return status;
  return Repair(options, recording);
}

}  // namespace

int Analyse(const SignalViewOptions& options, AnalysedRecording* recording) {
  RecordingSource& source = recording->source;
  std::string message;
  if (!source.Open(options.recording, options.raw, {}, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  // A target that cannot be written is told before the work, not after it.
  if (options.mode == SignalViewOptions::Mode::kRepair &&
      !CheckOutputFile(options.repairPath, options.recording, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotWrite;
  }
  // A raw file's length is known before the pass over it.
  if (options.mode == SignalViewOptions::Mode::kRepair && options.raw &&
      !RepairFits(source.samples().sampleCount())) {
    return kCannotWrite;
  }
  if (!DiagnoseRecording(source, &recording->analysis, &recording->diagnostics, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  return 0;
}

int WithoutWindow(const SignalViewOptions&, int, char**) {
  std::fputs("SignalView: this SignalView has no window and no --report; "
             "--summary, --json and --repair it has\n",
             stderr);
  return kCannotRead;
}

int Run(int argc, char** argv, WindowPart windowPart) {
  FailWritesInsteadOfSignals();
  // Ending at once leaves nothing behind: the converted samples have no
  // name, and the handler ends SoX and removes an output being written.
  host::EndOnSignals();
  host::FitMemoryLimit();
  std::string error;
  const std::optional<SignalViewOptions> options = ParseSignalViewArguments(argc, argv, &error);
  if (!options) return RefuseArguments("SignalView", error, kSignalViewUsage);
  switch (options->mode) {
    case SignalViewOptions::Mode::kHelp:
      WriteStandardOutput(kSignalViewUsage);
      return 0;
    case SignalViewOptions::Mode::kVersion:
      WriteStandardOutput("SignalView " BEACON_DECODER_VERSION "\n");
      return 0;
    case SignalViewOptions::Mode::kSummary:
    case SignalViewOptions::Mode::kJson:
    case SignalViewOptions::Mode::kRepair:
      // Under a memory limit (ulimit -v) the work ends with a message, not
      // with an abort.
      try {
        return RunConsoleMode(*options);
      } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "SignalView: not enough memory for %s\n", options->recording.c_str());
        return kCannotRead;
      }
    case SignalViewOptions::Mode::kListen:
      if (options->listenJson) return ListenToConsole(ListenSettingsOf(*options));
      break;
    case SignalViewOptions::Mode::kWindow:
    case SignalViewOptions::Mode::kReport:
      break;
  }
  return windowPart(*options, argc, argv);
}

}  // namespace signalview
