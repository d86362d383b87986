// Whole decoding runs through the real window, with the real SoX,
// demodulator and decoder, found as Brannock finds them.

#include <fcntl.h>
#include <unistd.h>

#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QUrl>
#include <cstdint>
#include <vector>

#include "form1.h"
#include "program_folders.h"
#include "shell_test_support.h"
#include "tone_signal.h"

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
    WriteAll(recording, Recording({{0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x55, 0x7E},
                                   {0x7E, 0xAA, 0x92, 0x10, 0x20, 0x7E},
                                   {0x7E, 0xAA, 0x92, 0xC0, 0x03, 0x18, 0x7E}}));
    Form1 window(ProgramFolders());
    auto* log = window.findChild<QTextEdit*>("RichTextBox1");
    auto* results = window.findChild<QPlainTextEdit*>("Text2");
    DropFile(*results->viewport(), recording);
    QCOMPARE(LogLines(*log), CleanLog(recording));
    QCOMPARE(ResultLines(*results), (QStringList{
                                        "00000001 | END0000000000 |      10 bytes | CRC-16 "
                                        "592F | 7E AA 92 01 02 03 40 80 55 7E      ",
                                        "00000002 | END0000000010 |       6 bytes | CRC-16 "
                                        "56CE | 7E AA 92 10 20 7E                  ",
                                        "00000003 | END0000000016 |       7 bytes | CRC-16 "
                                        "BD73 | 7E AA 92 C0 03 18 7E               ",
                                        "",
                                    }));
  }
};

QTEST_MAIN(DecodingRunTest)
#include "decoding_run_test.moc"
