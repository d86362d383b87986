// beacon.txt read line by line.

#include "beacon_file.h"

#include <QTest>

#include "shell_test_support.h"

namespace {

QStringList ReadLines(const QString& path) {
  BeaconFile file;
  if (!file.Open(path)) return {"(cannot open)"};
  QStringList lines;
  while (!file.AtEnd()) {
    QString line;
    if (!file.ReadLine(&line)) return {"(cannot read)"};
    lines.append(line);
  }
  return lines;
}

}  // namespace

class BeaconFileTest : public QObject {
  Q_OBJECT

 private slots:
  void LineEnds_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("CR LF, LF and CR")
        << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("last line end") << QByteArray("a\r\n") << QStringList{"a"};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("CR then CR LF") << QByteArray("\r\r\n") << QStringList{"", ""};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // The reader takes the file in chunks of 64 KiB: a CR LF split between
    // two of them is still one line end.
    const QByteArray longLine(65535, 'x');
    QTest::newRow("CR LF across a chunk") << longLine + "\r\ny" << QStringList{longLine, "y"};
    QTest::newRow("CR ends a chunk") << longLine + "\r" << QStringList{longLine};
  }

  void LineEnds() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    WorkFolder work;
    WriteAll("beacon.txt", content);
    QCOMPARE(ReadLines("beacon.txt"), lines);
  }

  // Every byte is one character, so columns count bytes even in a file
  // that is not text.
  void BinaryBytesAreOneColumnEach() {
    WorkFolder work;
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte) {
      if (byte != '\r' && byte != '\n') bytes.append(static_cast<char>(byte));
    }
    WriteAll("beacon.txt", bytes);
    const QStringList lines = ReadLines("beacon.txt");
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().size(), 254);
    QCOMPARE(lines.first().at(253), QChar(0xFF));
  }

  void MissingFileCannotBeOpened() {
    WorkFolder work;
    QCOMPARE(ReadLines("beacon.txt"), QStringList{"(cannot open)"});
  }
};

QTEST_MAIN(BeaconFileTest)
#include "beacon_file_test.moc"
