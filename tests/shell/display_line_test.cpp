// The display line cut out of a line of beacon.txt.

#include "display_line.h"

#include <QTest>

namespace {

// A line of 440 columns with a field at each column the display takes, and
// blanks between, so that a field cut one column off shows.
QString FullLine() {
  QString line(440, u' ');
  const auto place = [&line](int column, const QString& text) {
    line.replace(column - 1, text.size(), text);
  };
  place(23, "END");
  place(32, "7E AA 92 01 02 03 40 80 55 7E 11 22");
  place(87, "00000042");
  place(135, "     10 bytes");
  place(163, "0000001234");
  place(424, "CRC-16 592F");
  return line;
}

}  // namespace

class DisplayLineTest : public QObject {
  Q_OBJECT

 private slots:
  void Fields_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("display");
    QTest::newRow("440 columns") << FullLine()
                                 << "00000042 | END0000001234 |      10 bytes | CRC-16 592F | 7E "
                                    "AA 92 01 02 03 40 80 55 7E 11 22\r\n";
    QTest::newRow("434 columns") << FullLine().left(434)
                                 << "00000042 | END0000001234 |      10 bytes | CRC-16 592F | 7E "
                                    "AA 92 01 02 03 40 80 55 7E 11 22\r\n";
    QTest::newRow("433 columns") << FullLine().left(433)
                                 << "00000042 | END0000001234 |      10 bytes | CRC-16 592 | 7E AA "
                                    "92 01 02 03 40 80 55 7E 11 22\r\n";
    QTest::newRow("86 columns") << FullLine().left(86)
                                << " | END |  |  | 7E AA 92 01 02 03 40 80 55 7E 11 22\r\n";
    QTest::newRow("ends inside the first bytes")
        << FullLine().left(40) << " | END |  |  | 7E AA 92 \r\n";
    QTest::newRow("empty") << QString() << " |  |  |  | \r\n";
  }

  void Fields() {
    QFETCH(QString, line);
    QFETCH(QString, display);
    QCOMPARE(BuildDisplayLine(line), display);
  }
};

QTEST_MAIN(DisplayLineTest)
#include "display_line_test.moc"
