#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <new>
#include <string>

#include "common/standard_streams.h"
#include "common/text_encoding.h"
#include "signalview/console_modes.h"
#include "signalview/report_recording.h"
#include "signalview/report/report_image_qt.h"
#include "signalview/source/host.h"
#include "signalview/source/output_file.h"
#include "signalview/source/thread_or_here.h"
#include "signalview/window/listen_window.h"
#include "signalview/window/signal_view_window.h"

namespace {

// What drawing the picture needs of the system before Qt starts: files
// for Qt's event loop, its fonts and the output (fewer end the program
// inside Qt), and a thread of Qt's pool (see RenderAlone).
constexpr int kDrawingDescriptors = 8;
// And the address space that Qt's start, its fonts and the picture take,
// some 7 MB, with room to spare: short of it, Qt ends the program (its
// platform plugin not loaded) or crashes (a glyph not loaded), each time
// somewhere else.
constexpr std::size_t kDrawingAddressSpace = std::size_t{24} << 20;
// What a window needs before Qt starts: files for Qt's event loop and the
// display, the recording being read and its SoX, and one more for each
// thread of Qt's pool, which paints beside the window's own thread.
constexpr int kWindowDescriptors = 24;

// Painted on a thread of Qt's pool, the picture is painted there alone:
// Qt shares its painting among the pool's threads only from a thread
// outside the pool, and then waits for them, for ever when the system
// refuses one (a memory limit). So one thread, tried just before, is all
// the picture needs. An empty image when it cannot be painted.
QImage RenderAlone(const ViewedRecording& recording, const QString& name) {
  QThreadPool& pool = *QThreadPool::globalInstance();
  pool.setMaxThreadCount(1);
  if (ThreadsAtOnce(1) < 1) return {};
  QImage image;
  pool.start([&] {
    try {
      image = RenderReport(recording, name);
    } catch (const std::bad_alloc&) {
      image = QImage();
    }
  });
  pool.waitForDone();
  return image;
}

int WriteReport(const SignalViewOptions& options, int argc, char** argv) {
  signalview::AnalysedRecording analysed;
  if (const int status = signalview::Analyse(options, &analysed)) return status;
  if (host::FreeDescriptors(kDrawingDescriptors) < kDrawingDescriptors) {
    std::fprintf(stderr, "SignalView: too few files can be opened to draw %s\n",
                 options.reportPath.c_str());
    return signalview::kCannotWrite;
  }
  if (!host::AddressSpaceFree(kDrawingAddressSpace)) {
    std::fprintf(stderr, "SignalView: not enough memory to draw %s\n", options.reportPath.c_str());
    return signalview::kCannotRead;
  }
  // Drawing needs fonts, not a screen; nor GLib's event loop, which needs
  // more files.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  QApplication application(argc, argv);
  const ReportRecording recording(analysed);
  const QImage image =
      RenderAlone(recording.viewed(), QFileInfo(QString::fromStdString(options.recording)).fileName());
  if (image.isNull()) {
    std::fprintf(stderr, "SignalView: not enough memory to draw %s\n", options.reportPath.c_str());
    return signalview::kCannotRead;
  }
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
  if (options.mode == SignalViewOptions::Mode::kReport) {
    // Under a memory limit the work ends with a message, not with an abort.
    try {
      return WriteReport(options, argc, argv);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "SignalView: not enough memory for %s\n", options.recording.c_str());
      return signalview::kCannotRead;
    }
  }
  // The windows keep GLib's event loop, which the desktop's own dialogs
  // need; it ends the program when a thread starts without a file for its
  // wake-ups, so the files it can come to need are there first.
  const int windowDescriptors = kWindowDescriptors + QThread::idealThreadCount();
  if (host::FreeDescriptors(windowDescriptors) < windowDescriptors) {
    std::fprintf(stderr, "SignalView: too few files can be opened for the window\n");
    return signalview::kCannotWrite;
  }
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
