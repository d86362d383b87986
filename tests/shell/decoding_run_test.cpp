// Decoding runs with stand-in programs in a folder of their own, and one
// with the real SoX, demodulator and decoder.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "form1_context.h"
#include "form1_handlers.h"
#include "program_folders.h"
#include "shell_test_support.h"
#include "tone_signal.h"

namespace {

// Stand-ins for the three programs; each notes in ran.txt that it ran.
const QString kSox = QStringLiteral(
    "printf '%s\\n' \"$@\" > sox_arguments.txt\n"
    "echo sox >> ran.txt\n"
    ": > temp.wav\n");
const QString kDemodulator = QStringLiteral(
    "echo Demodulator >> ran.txt\n"
    ": > raw_beacon_data.bin\n");
const QString kDecoderWithoutOutput = QStringLiteral("echo decoder_demo >> ran.txt\n");
// Holds a stand-in until the test creates "go", for five seconds at most, so
// that a run that fails to stop still ends.
const QString kWaitForGo =
    QStringLiteral("for i in $(seq 250); do [ -e go ] && break; sleep 0.02; done\n");

const QStringList kSoxOptions = {"-t", "raw", "-c1", "-r48000",        "-L",      "-S",
                                 "-b", "32",  "-e",  "signed-integer", "temp.wav"};

// A line of beacon.txt with a frame of four bytes, and its display line.
QString BeaconLine(const QString& number) {
  QString line(440, u' ');
  const auto place = [&line](int column, const QString& text) {
    line.replace(column - 1, text.size(), text);
  };
  place(23, "END");
  place(32, "7E AA 92 7E");
  place(87, number);
  place(135, "      4 bytes");
  place(163, "0000000000");
  place(424, "CRC-16 1D0F");
  return line + " 7EAA927E";
}

QString DisplayLine(const QString& number) {
  return number + " | END0000000000 |       4 bytes | CRC-16 1D0F | " +
         QString("7E AA 92 7E").leftJustified(35);
}

QString DecoderWriting(const QString& beaconLine) {
  return kDecoderWithoutOutput + "printf '%s\\r\\n' '" + beaconLine + "' > beacon.txt\n";
}

// The log of a run in which every program started and ended.
QStringList CleanLog(const QString& recording) {
  return {"blue: open " + recording, "blue: sox is processing ... please wait",
          "blue: ready ...",         "blue: demodulator is processing ...",
          "blue: ready ...",         "blue: decoder_demo is processing ...",
          "blue: ready ...",         ""};
}

QStringList FileLines(const QString& path) {
  QStringList lines = QString::fromUtf8(ReadAll(path)).split(u'\n');
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Runs `action` once, as soon as `path` exists; the timer looks while a run
// handles window events.
void WhenFileExists(QTimer& timer, const QString& path, std::function<void()> action) {
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&timer, path, action] {
    if (!QFile::exists(path)) return;
    timer.stop();
    action();
  });
  timer.start();
}

// The window's controls and state, a working folder as the current folder,
// and a folder of stand-in programs as the only place programs are found.
struct Run {
  WorkFolder work;
  QTemporaryDir programs;
  QTextEdit log;
  QPlainTextEdit results;
  FakeOpenFileDialog dialog;
  Form1Context form{log, results, dialog, {programs.path()}};

  void AddProgram(const QString& name, const QString& script) {
    const QString path = programs.filePath(name);
    WriteAll(path, ("#!/bin/sh\n" + script).toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  void Open(const QString& recording) {
    dialog.answer = recording;
    MenuFileOpen_Click(form);
  }
};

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

  void init() { run_ = std::make_unique<Run>(); }
  void cleanup() { run_.reset(); }

  // Only the stand-in folder is searched, so the system's sox stays unseen.
  void SoxMissing() {
    run_->AddProgram("Demodulator", kDemodulator);
    run_->AddProgram("decoder_demo", DecoderWriting(BeaconLine("00000001")));
    const QString recording = run_->work.Path("a.wav");
    RichTextBox1_OLEDragDrop(run_->form, {recording});
    QCOMPARE(LogLines(run_->log), (QStringList{
                                      "blue: open " + recording,
                                      "blue: sox is processing ... please wait",
                                      "red: error open file...",
                                      "blue: ready ...",
                                      "blue: demodulator is processing ...",
                                      "blue: ready ...",
                                      "blue: decoder_demo is processing ...",
                                      "blue: ready ...",
                                      "",
                                  }));
    QCOMPARE(FileLines("ran.txt"), (QStringList{"Demodulator", "decoder_demo"}));
    QCOMPARE(ResultLines(run_->results), (QStringList{DisplayLine("00000001"), ""}));
  }

  void DecoderMissingShowsOldResults() {
    run_->AddProgram("sox", kSox);
    run_->AddProgram("Demodulator", kDemodulator);
    WriteAll("beacon.txt",
             (BeaconLine("00000007") + "\r\n" + BeaconLine("00000008") + "\r\n").toLatin1());
    const QString recording = run_->work.Path("b.WAV");
    Text2_OLEDragDrop(run_->form, {recording});
    QStringList log = CleanLog(recording);
    log.insert(6, "red: error open file...");
    QCOMPARE(LogLines(run_->log), log);
    QCOMPARE(ResultLines(run_->results),
             (QStringList{DisplayLine("00000007"), DisplayLine("00000008"), ""}));
  }

  // 100 000 lines, among them very long ones and ones of binary bytes, all
  // reach the result box, one display line each.
  void ManyLongAndBinaryLinesAreShown() {
    run_->AddProgram("sox", kSox);
    run_->AddProgram("Demodulator", kDemodulator);
    run_->AddProgram("decoder_demo", kDecoderWithoutOutput);
    QByteArray beacon;
    QByteArray binary;
    for (int byte = 1; byte < 256; ++byte) {
      if (byte != '\r' && byte != '\n') binary += static_cast<char>(byte);
    }
    const QByteArray line = BeaconLine("00000001").toLatin1() + "\r\n";
    for (int i = 0; i < 100000; ++i) {
      beacon += i % 1000 == 1   ? QByteArray(20000, 'x') + "\r\n"
                : i % 1000 == 2 ? binary + "\n"
                                : line;
    }
    WriteAll("beacon.txt", beacon);
    run_->Open("/r/d.wav");
    const QStringList shown = ResultLines(run_->results);
    QCOMPARE(shown.size(), 100000 + 1);
    QCOMPARE(shown.first(), DisplayLine("00000001"));
    QCOMPARE(shown[1], QString(8, 'x') + " | " + QString(13, 'x') + " | " + QString(13, 'x') +
                           " | " + QString(11, 'x') + " | " + QString(35, 'x'));
  }

  // The results of the previous run go, and the run ends after the red line.
  void BeaconFileMissingEndsTheRun() {
    run_->AddProgram("sox", kSox);
    run_->AddProgram("Demodulator", kDemodulator);
    run_->AddProgram("decoder_demo", kDecoderWithoutOutput);
    run_->results.setPlainText("earlier results");
    run_->Open("/r/c.wav");
    QStringList log = CleanLog("/r/c.wav");
    log.insert(7, "red: error open file...");
    QCOMPARE(LogLines(run_->log), log);
    QCOMPARE(run_->results.toPlainText(), QString(""));
    QCOMPARE(FileLines("ran.txt"), (QStringList{"sox", "Demodulator", "decoder_demo"}));
  }

  void AwkwardPathReachesSoxAsOneArgument() {
    run_->AddProgram("sox", kSox);
    const QString recording = run_->work.Path(QStringLiteral("Übertragung \"eins\" 2\\\" x\\.wav"));
    run_->Open(recording);
    QCOMPARE(FileLines("sox_arguments.txt"), QStringList{recording} + kSoxOptions);
    QCOMPARE(LogLines(run_->log).first(), "blue: open " + recording);
  }

  // Drops and the Open command while SoX runs change nothing: one chain,
  // one recording.
  void SecondChoiceDuringARunIsIgnored() {
    run_->AddProgram("sox", "echo sox >> ran.txt\n" + kWaitForGo);
    QTimer whileSoxRuns;
    WhenFileExists(whileSoxRuns, "ran.txt", [this] {
      Text2_OLEDragDrop(run_->form, {"/r/second.wav"});
      RichTextBox1_OLEDragDrop(run_->form, {"/r/third.wav"});
      run_->dialog.answer = "/r/fourth.wav";
      MenuFileOpen_Click(run_->form);
      WriteAll("go", {});
    });
    RichTextBox1_OLEDragDrop(run_->form, {"/r/first.wav"});
    QCOMPARE(run_->form.selectedFile, QString("/r/first.wav"));
    QCOMPARE(run_->dialog.shown, 0);
    QCOMPARE(FileLines("ran.txt"), QStringList{"sox"});
    QCOMPARE(LogLines(run_->log), (QStringList{
                                      "blue: open /r/first.wav",
                                      "blue: sox is processing ... please wait",
                                      "blue: ready ...",
                                      "blue: demodulator is processing ...",
                                      "red: error open file...",
                                      "blue: ready ...",
                                      "blue: decoder_demo is processing ...",
                                      "red: error open file...",
                                      "blue: ready ...",
                                      "red: error open file...",
                                      "",
                                  }));
    QVERIFY(!run_->form.runInProgress);
  }

  void ClosingDuringARunStopsIt_data() {
    QTest::addColumn<bool>("exitCommand");
    QTest::newRow("window closed") << false;
    QTest::newRow("File, Exit") << true;
  }

  // The run takes no further step, and SoX is left running.
  void ClosingDuringARunStopsIt() {
    QFETCH(bool, exitCommand);
    run_->AddProgram("sox", "echo $$ > sox.pid.new && mv sox.pid.new sox.pid\n" + kWaitForGo);
    run_->AddProgram("Demodulator", kDemodulator);
    QTimer whileSoxRuns;
    WhenFileExists(whileSoxRuns, "sox.pid", [this, exitCommand] {
      if (exitCommand) {
        MenuFileExit_Click(run_->form);
      } else {
        Form1_Unload(run_->form);
      }
    });
    run_->Open("/r/a.wav");
    QCOMPARE(LogLines(run_->log),
             (QStringList{"blue: open /r/a.wav", "blue: sox is processing ... please wait", ""}));
    QVERIFY(!QFile::exists("ran.txt"));
    const pid_t sox = QString::fromLatin1(ReadAll("sox.pid")).trimmed().toInt();
    QVERIFY(sox > 0);
    int status = 0;
    QCOMPARE(waitpid(sox, &status, WNOHANG), 0);
    WriteAll("go", {});
    QCOMPARE(waitpid(sox, &status, 0), sox);
  }

  // A 44.1 kHz recording of three frames, converted by SoX, demodulated and
  // decoded; the programs are found as Brannock finds them.
  void EndToEnd() {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes frames[] = {{0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x55, 0x7E},
                            {0x7E, 0xAA, 0x92, 0x10, 0x20, 0x7E},
                            {0x7E, 0xAA, 0x92, 0xC0, 0x03, 0x18, 0x7E}};
    Bytes sent;
    for (const Bytes& frame : frames) {
      sent.insert(sent.end(), frame.begin(), frame.end());
      sent.insert(sent.end(), {0xFF, 0xFF});  // idle 1 bits between frames
    }
    ToneSignalOptions options;
    options.sampleRate = 44100;
    options.trailingSilence = 0.05;
    const Bytes wav = EncodeWav16(GenerateToneSignal(sent, options), options.sampleRate);
    const QString recording = run_->work.Path("beacon recording.wav");
    WriteAll(recording, QByteArray(reinterpret_cast<const char*>(wav.data()),
                                   static_cast<qsizetype>(wav.size())));

    run_->form.programFolders = ProgramFolders();
    run_->Open(recording);
    QCOMPARE(LogLines(run_->log), CleanLog(recording));
    QCOMPARE(ResultLines(run_->results), (QStringList{
                                             "00000001 | END0000000000 |      10 bytes | CRC-16 "
                                             "592F | 7E AA 92 01 02 03 40 80 55 7E      ",
                                             "00000002 | END0000000010 |       6 bytes | CRC-16 "
                                             "56CE | 7E AA 92 10 20 7E                  ",
                                             "00000003 | END0000000016 |       7 bytes | CRC-16 "
                                             "BD73 | 7E AA 92 C0 03 18 7E               ",
                                             "",
                                         }));
  }

 private:
  std::unique_ptr<Run> run_;
};

QTEST_MAIN(DecodingRunTest)
#include "decoding_run_test.moc"
