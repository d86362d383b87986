// Decoding runs through the real window: whole runs with the real SoX,
// demodulator and decoder, found as Brannock finds them, and one with
// stand-ins that wait while the test drops, opens and closes.

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <vector>

#include "shell/qt/form1.h"
#include "common/program_folders.h"
#include "tests/shell/qt/shell_test_support.h"
#include "tests/support/open_dialog_answers.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 44.1 kHz 16-bit recording of `frames`, idle 1 bits between them.
QByteArray Recording(const std::vector<Bytes>& frames) {
  Bytes sent;
  for (const Bytes& frame : frames) {
    sent.insert(sent.end(), frame.begin(), frame.end());
    sent.insert(sent.end(), {0xFF, 0xFF});
  }
  ToneSignalOptions options;
  options.sampleRate = 44100;
  options.trailingSilence = 0.05;
  const Bytes wav = EncodeWav16(GenerateToneSignal(sent, options), options.sampleRate);
  return QByteArray(reinterpret_cast<const char*>(wav.data()), static_cast<qsizetype>(wav.size()));
}

// The log of a run in which every program started and ended.
QStringList CleanLog(const QString& recording) {
  return {"blue: open " + recording, "blue: sox is processing ... please wait",
          "blue: ready ...",         "blue: demodulator is processing ...",
          "blue: ready ...",         "blue: decoder_demo is processing ...",
          "blue: ready ...",         ""};
}

void DropFile(QWidget& box, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  Drop(box, data);
}

const QStringList kThreeFrameResults = {
    "00000001 | END0000000000 |      10 bytes | CRC-16 592F | 7E AA 92 01 02 03 40 80 55 7E      ",
    "00000002 | END0000000010 |       6 bytes | CRC-16 56CE | 7E AA 92 10 20 7E                  ",
    "00000003 | END0000000016 |       7 bytes | CRC-16 BD73 | 7E AA 92 C0 03 18 7E               ",
    "",
};

QByteArray ThreeFrames() {
  return Recording({{0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x55, 0x7E},
                    {0x7E, 0xAA, 0x92, 0x10, 0x20, 0x7E},
                    {0x7E, 0xAA, 0x92, 0xC0, 0x03, 0x18, 0x7E}});
}

// The real window with its two boxes, the programs found as Brannock finds
// them unless told otherwise.
struct Window {
  explicit Window(std::vector<std::string> folders = ProgramFolders())
      : form1(std::move(folders)),
        log(*form1.findChild<QTextEdit*>("RichTextBox1")),
        results(*form1.findChild<QPlainTextEdit*>("Text2")) {}

  Form1 form1;
  QTextEdit& log;
  QPlainTextEdit& results;
};

// Stand-ins for the three programs: each notes its start in ran.txt,
// writes <name>.started and waits for <name>.go, five seconds at most.
void AddWaitingStandIns(const QTemporaryDir& programs) {
  for (const QString name : {"sox", "Demodulator", "decoder_demo"}) {
    const QString path = programs.filePath(name);
    WriteAll(path, ("#!/bin/sh\necho " + name + " >> ran.txt\n: > " + name +
                    ".started\nfor i in $(seq 250); do [ -e " + name +
                    ".go ] && break; sleep 0.02; done\n")
                       .toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

QStringList RefusedLog(const QString& recording) {
  return {"blue: open " + recording, "red: error open file...", ""};
}

}  // namespace

class DecodingRunTest : public QObject {
  Q_OBJECT

 private slots:
  // The programs share this one's standard input; at its end the
  // demodulator's wait for Enter ends at once.
  void initTestCase() {
    const int nothing = open("/dev/null", O_RDONLY);
    QVERIFY(nothing >= 0);
    QVERIFY(dup2(nothing, STDIN_FILENO) == STDIN_FILENO);
    close(nothing);
  }

  // Three frames converted by SoX, demodulated and decoded, dropped on the
  // result box.
  void EndToEnd() {
    WorkFolder work;
    const QString recording = work.Path("beacon recording.wav");
    WriteAll(recording, ThreeFrames());
    Window window;
    DropFile(*window.results.viewport(), recording);
    QCOMPARE(LogLines(window.log), CleanLog(recording));
    QCOMPARE(ResultLines(window.results), kThreeFrameResults);
  }

  // A name that is no UTF-8 (Latin-1, from an old archive), dropped as a
  // file manager sends it, percent-encoded, or chosen in File, Open, which
  // shows each such byte as U+FFFD: SoX reads that very file.
  void NameThatIsNoUtf8DroppedOrOpened() {
    WorkFolder work;
    const QByteArray path = QFile::encodeName(work.Path("caf")) + "\xe9.wav";
    const QByteArray recording = ThreeFrames();
    const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(file >= 0);
    QCOMPARE(write(file, recording.constData(), static_cast<std::size_t>(recording.size())),
             static_cast<ssize_t>(recording.size()));
    close(file);
    {
      QMimeData data;
      data.setUrls({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"))});
      Window window;
      Drop(*window.log.viewport(), data);
      QCOMPARE(ResultLines(window.results), kThreeFrameResults);
    }
    {
      Window window;
      QAction* const open = window.form1.menuBar()->actions().first()->menu()->actions().first();
      QCOMPARE(open->text(), QString("Open"));
      QCOMPARE(AnswerOpenDialog(work.Path(QString::fromUtf16(u"caf\uFFFD.wav")),
                                [open] { open->trigger(); }),
               QStringList());
      QCOMPARE(ResultLines(window.results), kThreeFrameResults);
    }
    // Qt's own removal of the folder would not find it.
    QCOMPARE(unlink(path.constData()), 0);
  }

  // SoX cannot read the second recording: the first one's frames do not
  // show as its result, and each step that failed says why, in red.
  void FailedStepAfterAGoodRunShowsNothing() {
    WorkFolder work;
    WriteAll(work.Path("good.wav"), ThreeFrames());
    QByteArray noise(3000, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    WriteAll(work.Path("corrupt.wav"), noise);
    Window window;
    DropFile(*window.log.viewport(), work.Path("good.wav"));
    QCOMPARE(ResultLines(window.results), kThreeFrameResults);
    DropFile(*window.log.viewport(), work.Path("corrupt.wav"));
    QStringList log = CleanLog(work.Path("corrupt.wav"));
    log.insert(3, "red: sox: RIFF header not found");
    log.insert(6, "red: demodulator: exit code 255");
    log.insert(9, "red: decoder_demo: cannot read raw_beacon_data.bin");
    log.insert(log.size() - 1, "red: error open file...");
    QCOMPARE(LogLines(window.log), log);
    QCOMPARE(window.results.toPlainText(), QString());
  }

  // A recording named temp.wav in the working folder, and a link to it:
  // SoX would write over what it reads, so the run is refused.
  void RecordingThatIsAWorkingFileIsRefused() {
    WorkFolder work;
    const QByteArray recording = ThreeFrames();
    WriteAll(work.Path("temp.wav"), recording);
    QVERIFY(QFile::link(work.Path("temp.wav"), work.Path("link.wav")));
    Window window;
    for (const QString name : {"temp.wav", "link.wav"}) {
      DropFile(*window.log.viewport(), work.Path(name));
      QCOMPARE(LogLines(window.log), RefusedLog(work.Path(name)));
    }
    QCOMPARE(ReadAll(work.Path("temp.wav")), recording);
  }

  void WorkingFileThatCannotBeRemovedEndsTheRun() {
    WorkFolder work;
    WriteAll(work.Path("good.wav"), ThreeFrames());
    QVERIFY(QDir().mkdir("beacon.txt"));
    Window window;
    DropFile(*window.log.viewport(), work.Path("good.wav"));
    QCOMPARE(LogLines(window.log), RefusedLog(work.Path("good.wav")));
    QVERIFY(!QFile::exists("temp.wav"));
  }

  // Drops on both boxes and File, Open while SoX runs reach the handlers,
  // which ignore them; closing the window while the demodulator runs ends
  // the run there, and nothing shows afterwards.
  void ChoicesAndCloseDuringARun() {
    WorkFolder work;
    QTemporaryDir programs;
    AddWaitingStandIns(programs);
    Window window({programs.path().toStdString()});
    QAction* const open = window.form1.menuBar()->actions().first()->menu()->actions().first();
    int choices = 0;
    QStringList logAtClose;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (QFile::exists("Demodulator.started") && logAtClose.isEmpty()) {
        window.form1.close();
        logAtClose = LogLines(window.log);
      } else if (QFile::exists("sox.started") && choices < 20) {
        DropFile(*window.log.viewport(), work.Path("second.wav"));
        DropFile(*window.results.viewport(), work.Path("third.wav"));
        open->trigger();
        if (++choices == 20) WriteAll("sox.go", {});
      }
    });
    user.start(5);
    DropFile(*window.log.viewport(), work.Path("first.wav"));
    user.stop();
    WriteAll("Demodulator.go", {});
    QCOMPARE(choices, 20);
    const QStringList log = {"blue: open " + work.Path("first.wav"),
                             "blue: sox is processing ... please wait", "blue: ready ...",
                             "blue: demodulator is processing ...", ""};
    QCOMPARE(logAtClose, log);
    QCOMPARE(LogLines(window.log), log);
    QCOMPARE(window.results.toPlainText(), QString());
    QCOMPARE(QString::fromLatin1(ReadAll("ran.txt")), QString("sox\nDemodulator\n"));
  }

  // Only SoX and the demodulator are to be found; the beacon.txt of an
  // earlier run is gone before the run.
  void DecoderMissingShowsNoEarlierResults() {
    WorkFolder work;
    QTemporaryDir programs;
    const QString bin = QString::fromStdString(ProgramFolders().front());
    QVERIFY(QFile::link(bin + "/Demodulator", programs.filePath("Demodulator")));
    QVERIFY(QFile::link(QStandardPaths::findExecutable("sox"), programs.filePath("sox")));
    WriteAll(work.Path("good.wav"), ThreeFrames());
    WriteAll("beacon.txt", QByteArray(440, 'x') + "\r\n");
    Window window({programs.path().toStdString()});
    DropFile(*window.log.viewport(), work.Path("good.wav"));
    QStringList log = CleanLog(work.Path("good.wav"));
    log.insert(6, "red: error open file...");
    log.insert(8, "red: error open file...");
    QCOMPARE(LogLines(window.log), log);
    QCOMPARE(window.results.toPlainText(), QString());
  }
};

QTEST_MAIN(DecodingRunTest)
#include "decoding_run_test.moc"
