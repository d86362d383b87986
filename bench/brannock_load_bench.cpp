// How Brannock's window keeps up during a run of a one-hour recording
// (44.1 kHz, 16 bits, 10 000 frames) through the real programs: for each
// step, how often window events were handled and the longest gap between
// two handled events, and the program's memory (resident set) before,
// during and after the run. Measurement only, not part of ctest.
//
// Usage: brannock_load_bench [FOLDER]   (default: a temporary folder)
// The recording and the working files (about 1 GB) go into FOLDER. The
// window uses Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "shell/qt/form1.h"
#include "common/program_folders.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The log's last line that is not empty: the step the run is in.
QString Step(const QTextEdit& log) {
  for (QTextBlock block = log.document()->lastBlock(); block.isValid(); block = block.previous()) {
    if (!block.text().isEmpty()) return block.text();
  }
  return {};
}

// One handled window event: when, in which step, and the memory then.
struct Event {
  qint64 ms;
  QString step;
  double megabytes;
};

// The longest time between two neighbouring events that both lie in
// [fromMs, toMs] and, when `step` is given, both in that step.
qint64 LongestGap(const std::vector<Event>& events, qint64 fromMs, qint64 toMs,
                  const QString* step = nullptr) {
  qint64 longest = 0;
  for (std::size_t i = 1; i < events.size(); ++i) {
    const Event& before = events[i - 1];
    const Event& after = events[i];
    if (before.ms < fromMs || after.ms > toMs) continue;
    if (step != nullptr && (before.step != *step || after.step != *step)) continue;
    longest = std::max(longest, after.ms - before.ms);
  }
  return longest;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The Demodulator's Enter comes through a pipe, not from a terminal window.
  qputenv("BRANNOCK_TEST_NO_TERMINAL", "1");
  QApplication application(argc, argv);
  QTemporaryDir temporary;
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
  if (!QDir::setCurrent(folder)) {
    std::fprintf(stderr, "cannot work in %s\n", qPrintable(folder));
    return 1;
  }

  // Six minutes of 1000 frames, written ten times over.
  ToneSignalOptions options;
  options.sampleRate = 44100;
  options.repetitions = 1000;
  options.gapBits = 352;
  const QString recording = QDir(folder).filePath("one_hour.wav");
  if (!WriteRepeatedWav16(
          recording.toStdString(),
          GenerateToneSignal({0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x7E}, options),
          options.sampleRate, 10)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(recording));
    return 1;
  }

  // The demodulator's Enter comes through a pipe as soon as it starts; its
  // progress lines go nowhere.
  int enterKey[2];
  if (pipe(enterKey) != 0) return 1;
  dup2(enterKey[0], STDIN_FILENO);
  const int output = dup(STDOUT_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  dup2(nowhere, STDOUT_FILENO);

  Form1 window(ProgramFolders());
  window.show();
  auto& log = *window.findChild<QTextEdit*>("RichTextBox1");
  auto& results = *window.findChild<QPlainTextEdit*>("Text2");
  application.processEvents();
  const double megabytesBefore = ResidentMegabytes();

  std::vector<Event> events;
  events.reserve(1 << 16);
  QElapsedTimer clock;
  bool enterPressed = false;
  QTimer watcher;
  watcher.setTimerType(Qt::PreciseTimer);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    const QString step = Step(log);
    events.push_back({clock.elapsed(), step, ResidentMegabytes()});
    if (!enterPressed && step.startsWith("demodulator")) {
      enterPressed = write(enterKey[1], "\n", 1) == 1;
    }
  });
  watcher.start(1);
  clock.start();
  // Runs of the same recording one after another: each but the first also
  // removes the working files of the one before, and shows whether anything
  // of it stays behind.
  constexpr int kRuns = 4;
  struct Run {
    qint64 dropMs;
    qint64 returnMs;
    double megabytesAfter;
  };
  std::vector<Run> runs;
  for (int run = 0; run < kRuns; ++run) {
    enterPressed = false;
    const qint64 dropMs = clock.elapsed();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(recording)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(results.viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(results.viewport(), &drop);
    const qint64 returnMs = clock.elapsed();
    // The events after the run: the result box lays out and paints.
    while (clock.elapsed() < returnMs + 500) {
      application.processEvents(QEventLoop::AllEvents, 50);
    }
    runs.push_back({dropMs, returnMs, ResidentMegabytes()});
  }
  watcher.stop();
  dup2(output, STDOUT_FILENO);

  const QString programSteps[] = {"sox is processing ... please wait",
                                  "demodulator is processing ...",
                                  "decoder_demo is processing ..."};
  std::printf("one-hour recording (44.1 kHz, 16 bits, 10 000 frames), %s platform\n",
              qPrintable(QGuiApplication::platformName()));
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const Run& r = runs[run];
    const auto firstAfter = [&](qint64 ms) {
      return std::find_if(events.begin(), events.end(),
                          [ms](const Event& e) { return e.ms >= ms; });
    };
    const auto firstInRun = firstAfter(r.dropMs);
    const auto firstAfterRun = firstAfter(r.returnMs);
    std::printf("run %zu: %.2f s, %d result lines, resident set %.1f MB afterwards\n", run + 1,
                static_cast<double>(r.returnMs - r.dropMs) / 1000, results.blockCount() - 1,
                r.megabytesAfter);
    for (const QString& step : programSteps) {
      int count = 0;
      double peak = 0;
      for (const Event& e : events) {
        if (e.ms < r.dropMs || e.ms > r.returnMs || e.step != step) continue;
        ++count;
        peak = std::max(peak, e.megabytes);
      }
      std::printf("  %-36s %6d events, longest gap %4lld ms, resident set up to %.1f MB\n",
                  qPrintable(step), count,
                  static_cast<long long>(LongestGap(events, r.dropMs, r.returnMs, &step)), peak);
    }
    std::printf("  %-36s %4lld ms without events\n", "start: boxes emptied, files removed",
                static_cast<long long>(firstInRun->ms - r.dropMs));
    std::printf("  %-36s %4lld ms without events\n", "end: beacon.txt read, box filled",
                static_cast<long long>(firstAfterRun->ms - std::prev(firstAfterRun)->ms));
    std::printf(
        "  %-36s %4lld ms\n", "longest gap while the run lasts",
        static_cast<long long>(LongestGap(events, std::prev(firstInRun)->ms, firstAfterRun->ms)));
  }
  std::printf("resident set before the first run: %.1f MB\n", megabytesBefore);
  return 0;
}
