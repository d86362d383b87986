// Brannock under load: a one-hour recording at 44.1 kHz, 16 bits, with
// 10 000 frames, through the real window and the real programs. How long
// the window goes without handling events is measured, not tested, in
// bench/brannock_load_bench.

#include <fcntl.h>
#include <unistd.h>

#include <QMap>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "shell/qt/form1.h"
#include "common/program_folders.h"
#include "tests/shell/qt/shell_test_support.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const QString kSoxStep = QStringLiteral("blue: sox is processing ... please wait");
const QString kDemodulatorStep = QStringLiteral("blue: demodulator is processing ...");
const QString kDecoderStep = QStringLiteral("blue: decoder_demo is processing ...");

// The step a run is in: its log's last line.
QString Step(const QTextEdit& log) {
  QStringList lines = LogLines(log);
  lines.removeAll(QString());
  return lines.isEmpty() ? QString() : lines.last();
}

}  // namespace

class LoadTest : public QObject {
  Q_OBJECT

 private slots:
  // The programs read this one's standard input: the demodulator's Enter
  // comes through a pipe that only the test writes.
  void initTestCase() {
    int ends[2];
    QVERIFY(pipe(ends) == 0);
    QVERIFY(dup2(ends[0], STDIN_FILENO) == STDIN_FILENO);
    close(ends[0]);
    enter_ = ends[1];
  }

  void cleanupTestCase() { close(enter_); }

  // Window events are handled while SoX, the demodulator and the decoder
  // run: the demodulator ends only when an event has pressed Enter for it,
  // as a user would. All 10 000 frames then show, one line each.
  void EventsAreServicedDuringEveryStep() {
    WorkFolder work;
    // The recording and SoX's raw samples of it take about 1 GB.
    if (std::filesystem::space(work.Path(".").toStdString()).available < (std::uintmax_t{2} << 30))
      QSKIP("less than 2 GB free for the one-hour recording");
    ToneSignalOptions options;
    options.sampleRate = 44100;
    options.repetitions = 1000;  // six minutes, written ten times over
    options.gapBits = 352;
    const QString recording = work.Path("long.wav");
    QVERIFY(WriteRepeatedWav16(
        recording.toStdString(),
        GenerateToneSignal({0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x7E}, options),
        options.sampleRate, 10));

    Form1 window(ProgramFolders());
    auto& log = *window.findChild<QTextEdit*>("RichTextBox1");
    auto& results = *window.findChild<QPlainTextEdit*>("Text2");
    QMap<QString, int> events;  // serviced, by step
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      const QString step = Step(log);
      if (++events[step] == 5 && step == kDemodulatorStep) QCOMPARE(write(enter_, "\n", 1), 1);
    });
    user.start(1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(recording)});
    // The demodulator's 675 000 progress lines go nowhere.
    const int output = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    Drop(*results.viewport(), data);
    dup2(output, STDOUT_FILENO);
    close(nowhere);
    close(output);
    user.stop();

    QVERIFY(events[kSoxStep] > 0);
    QVERIFY(events[kDemodulatorStep] >= 5);
    QVERIFY(events[kDecoderStep] > 0);
    QCOMPARE(LogLines(log),
             (QStringList{"blue: open " + recording, kSoxStep, "blue: ready ...", kDemodulatorStep,
                          "blue: ready ...", kDecoderStep, "blue: ready ...", ""}));
    const QStringList lines = ResultLines(results);
    QCOMPARE(lines.size(), 10000 + 1);
    QVERIFY(lines.first().startsWith("00000001 | END"));
    QVERIFY(lines[9999].startsWith("00010000 | END"));
  }

 private:
  int enter_ = -1;
};

QTEST_MAIN(LoadTest)
#include "load_test.moc"
