// Command lines split and quoted by the Windows rules.

#include "command_line.h"

#include <QTest>

namespace {

// The functions work on UTF-8; the cases are written as Qt text.
QStringList Arguments(const QString& commandLine) {
  QStringList arguments;
  for (const std::string& argument : SplitCommandLine(commandLine.toStdString()))
    arguments.append(QString::fromStdString(argument));
  return arguments;
}

QString Quoted(const QString& argument) {
  return QString::fromStdString(QuoteArgument(argument.toStdString()));
}

}  // namespace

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
    QTest::newRow("non-ASCII") << "\xce\xa9 \"Stra\xc3\x9f"
                                  "e \xe4\xb8\xad\""
                               << QStringList{"\xce\xa9",
                                              "Stra\xc3\x9f"
                                              "e \xe4\xb8\xad"};
  }

  void Split() {
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    QCOMPARE(Arguments(commandLine), arguments);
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
    QTest::newRow("non-ASCII") << "C:\\Stra\xc3\x9f"
                                  "e \xce\xa9\\";
  }

  void QuotedArgumentComesBackWhole() {
    QFETCH(QString, argument);
    const QString commandLine = "prog " + Quoted(argument) + " next";
    QCOMPARE(Arguments(commandLine), (QStringList{"prog", argument, "next"}));
  }

  void PlainArgumentsStayAsTheyAre() {
    QCOMPARE(Quoted("C:\\r\\a.wav"), QString("C:\\r\\a.wav"));
    QCOMPARE(Quoted("a b"), QString("\"a b\""));
  }
};

QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
