#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <string>

#include "common/bad_arguments.h"
#include "common/standard_streams.h"
#include "signalview/command_line.h"
#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/listen/listen_console.h"
#include "signalview/repair/repair.h"
#include "signalview/source/host.h"
#include "signalview/source/output_file.h"
#include "signalview/source/recording_source.h"
#include "signalview/report/archive_run.h"
#include "signalview/report/report_image.h"
#include "signalview/report/report_text.h"
#include "signalview/window/signal_view_window.h"

namespace {

constexpr int kCannotRead = 2;
constexpr int kCannotWrite = 1;
constexpr int kNoRepair = 3;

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

int Repair(const SignalViewOptions& options, const RecordingAnalysis& analysis,
           const Diagnostics& diagnostics) {
  RepairReadings readings;
  std::string message;
  if (!readings.Make(options.recording, options.raw, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  RepairFindings findings = PlanRepair(BasisOf(analysis), diagnostics, readings);
  {
    ProgressLine progress;
    RunRepair(findings, readings, [&progress](double share) {
      progress.Show(share);
      return true;
    });
  }
  WriteStandardOutput(RepairTable(findings, readings));
  if (!findings.chosen) {
    WriteStandardOutput("Nothing written.\n");
    return kNoRepair;
  }
  if (!WriteRepair(findings, readings, options.repairPath, options.recording, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotWrite;
  }
  WriteStandardOutput("Written to " + options.repairPath + ".\n");
  return 0;
}

int Analyse(const SignalViewOptions& options, int argc, char** argv) {
  RecordingSource source;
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
  RecordingAnalysis analysis;
  Diagnostics diagnostics;
  if (!DiagnoseRecording(source, &analysis, &diagnostics, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  if (options.mode == SignalViewOptions::Mode::kRepair)
    return Repair(options, analysis, diagnostics);
  if (options.mode == SignalViewOptions::Mode::kReport) {
    // Drawing needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    DetailCache cache(source.samples(), analysis);
    const Waterfall waterfall = WaterfallOf(source.samples());
    ViewedRecording recording;
    recording.analysis = &analysis;
    recording.diagnostics = &diagnostics;
    recording.waterfall = &waterfall;
    recording.samples = &source.samples();
    recording.cache = &cache;
    const QImage image =
        RenderReport(recording, QFileInfo(QString::fromStdString(options.recording)).fileName());
    // Encoded in memory first: the PNG writer then never meets a failing
    // write (a full disk), which it does not recover from cleanly.
    QByteArray png;
    QBuffer encoded(&png);
    if (!encoded.open(QIODevice::WriteOnly) || !image.save(&encoded, "PNG")) {
      std::fprintf(stderr, "SignalView: cannot encode the picture as PNG\n");
      return kCannotWrite;
    }
    const auto writePng = [&png](std::FILE* file) {
      const auto size = static_cast<std::size_t>(png.size());
      return std::fwrite(png.constData(), 1, size, file) == size;
    };
    if (!WriteOutputFile(options.reportPath, options.recording, writePng, &message)) {
      std::fprintf(stderr, "SignalView: %s\n", message.c_str());
      return kCannotWrite;
    }
    return 0;
  }
  return 0;
}

int RunSignalView(int argc, char** argv) {
  // Ending at once leaves nothing behind: the converted samples have no
  // name, and the handler ends SoX and removes an output being written.
  host::EndOnSignals();
  std::string error;
  const std::optional<SignalViewOptions> options = ParseSignalViewArguments(argc, argv, &error);
  if (!options) return RefuseArguments("SignalView", error, kSignalViewUsage);
  if (options->mode == SignalViewOptions::Mode::kHelp) {
    WriteStandardOutput(kSignalViewUsage);
    return 0;
  }
  if (options->mode == SignalViewOptions::Mode::kVersion) {
    WriteStandardOutput("SignalView " BEACON_DECODER_VERSION "\n");
    return 0;
  }
  if (options->mode == SignalViewOptions::Mode::kSummary ||
      options->mode == SignalViewOptions::Mode::kJson) {
    return RunArchive(options->recordings, options->raw,
                      options->mode == SignalViewOptions::Mode::kJson);
  }
  if (options->mode == SignalViewOptions::Mode::kListen) {
    ListenSettings settings{*ParseListenSource(options->listenSource, &error),
                            options->listenFolder};
    if (!options->udpFormat.empty()) {
      settings.source.layout = *ParseDatagramLayout(options->udpFormat, &error);
    }
    if (options->listenJson) return ListenToConsole(settings);
  }
  if (options->mode != SignalViewOptions::Mode::kWindow) return Analyse(*options, argc, argv);
  QApplication application(argc, argv);
  SignalViewWindow window(options->raw);
  window.show();
  if (!options->recording.empty()) {
    window.OpenRecording(QString::fromStdString(options->recording), options->raw);
  }
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardStreams();
  const int status = RunSignalView(argc, argv);
  // Output that was lost outweighs every other outcome.
  return CloseStandardOutput("SignalView") ? status : kCannotWrite;
}
