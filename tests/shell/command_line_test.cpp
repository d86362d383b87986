// Command lines split and quoted by the Windows rules.

#include <QTest>

#include "command_line.h"

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void Split_data() {
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("blanks and tabs") << " a\tb   c " << QStringList{"a", "b", "c"};
    QTest::newRow("quotes group") << "a \"b c\" d" << QStringList{"a", "b c", "d"};
    QTest::newRow("quotes inside a word") << "a\"b c\"d" << QStringList{"ab cd"};
    QTest::newRow("empty quotes") << "a \"\" b" << QStringList{"a", "", "b"};
    QTest::newRow("doubled quote inside quotes") << "\"a \"\"b\"\" c\"" << QStringList{"a \"b\" c"};
    QTest::newRow("unclosed quote") << "a \"b c" << QStringList{"a", "b c"};
    QTest::newRow("2n backslashes") << "a\\\\\\\\\"b c\"" << QStringList{"a\\\\b c"};
    QTest::newRow("2n+1 backslashes") << "a\\\\\\\"b c" << QStringList{"a\\\"b", "c"};
    QTest::newRow("plain backslashes")
        << "C:\\dir\\ x\\\\y\\" << QStringList{"C:\\dir\\", "x\\\\y\\"};
    QTest::newRow("apostrophes") << "'a b'" << QStringList{"'a", "b'"};
    QTest::newRow("nothing") << "  " << QStringList{};
  }

  void Split() {
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    QCOMPARE(SplitCommandLine(commandLine), arguments);
  }

  void QuotedArgumentComesBackWhole_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("plain") << "/r/a.wav";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "/r/my recording.wav";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("quotes") << "say \"hi\"";
    QTest::newRow("backslash before quote") << "a\\\"b";
    QTest::newRow("trailing backslashes") << "C:\\my dir\\\\";
    QTest::newRow("lone quote") << "\"";
    QTest::newRow("apostrophe") << "it's";
  }

  void QuotedArgumentComesBackWhole() {
    QFETCH(QString, argument);
    const QString commandLine = "prog " + QuoteArgument(argument) + " next";
    QCOMPARE(SplitCommandLine(commandLine), (QStringList{"prog", argument, "next"}));
  }

  void PlainArgumentsStayAsTheyAre() {
    QCOMPARE(QuoteArgument("C:\\r\\a.wav"), QString("C:\\r\\a.wav"));
    QCOMPARE(QuoteArgument("a b"), QString("\"a b\""));
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
