#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "common/standard_streams.h"
#include "common/text_encoding.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/console_modes.h"
#include "signalview/report/report_image.h"
#include "signalview/source/output_file.h"
#include "signalview/window/listen_window.h"
#include "signalview/window/signal_view_window.h"

namespace {

int WriteReport(const SignalViewOptions& options, int argc, char** argv) {
  signalview::AnalysedRecording analysed;
  if (const int status = signalview::Analyse(options, &analysed)) return status;
  // Drawing needs fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  DetailCache cache(analysed.source.samples(), analysed.analysis);
  const Waterfall waterfall = WaterfallOf(analysed.source.samples());
  ViewedRecording recording;
  recording.analysis = &analysed.analysis;
  recording.diagnostics = &analysed.diagnostics;
  recording.waterfall = &waterfall;
  recording.samples = &analysed.source.samples();
  recording.cache = &cache;
  const QImage image =
      RenderReport(recording, QFileInfo(QString::fromStdString(options.recording)).fileName());
  // Encoded in memory first: the PNG writer then never meets a failing
  // write (a full disk), which it does not recover from cleanly.
  QByteArray png;
  QBuffer encoded(&png);
  if (!encoded.open(QIODevice::WriteOnly) || !image.save(&encoded, "PNG")) {
    std::fprintf(stderr, "SignalView: cannot encode the picture as PNG\n");
    return signalview::kCannotWrite;
  }
  const auto writePng = [&png](std::FILE* file) {
    const auto size = static_cast<std::size_t>(png.size());
    return std::fwrite(png.constData(), 1, size, file) == size;
  };
  std::string message;
  if (!WriteOutputFile(options.reportPath, options.recording, writePng, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return signalview::kCannotWrite;
  }
  return 0;
}

// The window, the live window and --report: the only modes that start Qt.
int RunWindowPart(const SignalViewOptions& options, int argc, char** argv) {
  if (options.mode == SignalViewOptions::Mode::kReport) return WriteReport(options, argc, argv);
  QApplication application(argc, argv);
  if (options.mode == SignalViewOptions::Mode::kListen) {
    ListenWindow listening(ListenSettingsOf(options), QString::fromStdString(options.listenSource));
    listening.show();
    return application.exec();
  }
  SignalViewWindow window(options.raw);
  window.show();
  if (!options.recording.empty()) {
    window.OpenRecording(QString::fromStdU16String(Utf16(options.recording)), options.raw);
  }
  return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardStreams();
  const int status = signalview::Run(argc, argv, RunWindowPart);
  // Output that was lost outweighs every other outcome.
  return CloseStandardOutput("SignalView") ? status : signalview::kCannotWrite;
}
