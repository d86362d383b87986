// The window, its log and the two ways of choosing a recording.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>

#include "add_text.h"
#include "form1.h"
#include "form1_context.h"
#include "form1_handlers.h"
#include "shell_test_support.h"

namespace {

const QString kRule = QString(64, u'=');

void Select(QTextEdit& box, int from, int to) {
  QTextCursor cursor = box.textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  box.setTextCursor(cursor);
}

// Every stretch of one colour in the box, as "text/#rrggbb", paragraph by
// paragraph.
QStringList Runs(const QTextEdit& box) {
  QStringList runs;
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      runs.append(fragment.fragment().text() + "/" +
                  fragment.fragment().charFormat().foreground().color().name());
    }
  }
  return runs;
}

void Drop(QWidget& target, const QMimeData& data) {
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
}

}  // namespace

class WindowLogTest : public QObject {
  Q_OBJECT

 private slots:
  void StartUpLinesOpenTheLog() {
    QTextEdit log;
    Form1_Load(log);
    QCOMPARE(LogLines(log),
             (QStringList{"black: Tarnwick Rel. Jun 16, 2008", "black: " + kRule, "", ""}));
    QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
  }

  void AddTextAppendsPlainColouredText() {
    QTextEdit log;
    AddText(log, "<b>one</b> &amp;\r\n", kBlue);
    AddText(log, "two\r\n\r\n", kRed);
    AddText(log, "three", kBlack);
    QCOMPARE(LogLines(log),
             (QStringList{"blue: <b>one</b> &amp;", "red: two", "", "black: three"}));
    QCOMPARE(log.textCursor().position(), log.document()->characterCount() - 1);
    QVERIFY(!log.textCursor().hasSelection());
  }

  // Text after the insertion point stays behind the new text, uncoloured,
  // and the insertion point ends right behind the new text, line breaks and
  // all.
  void AddTextInsertsAtTheInsertionPoint() {
    QTextEdit log;
    AddText(log, "AB", kBlack);
    Select(log, 1, 1);
    AddText(log, "x\r\ny\r\n", kBlue);
    AddText(log, "z", kRed);
    QCOMPARE(log.toPlainText(), QString("Ax\ny\nzB"));
    QCOMPARE(Runs(log),
             (QStringList{"A/#000000", "x/#0000ff", "y/#0000ff", "z/#ff0000", "B/#000000"}));
    QCOMPARE(log.textCursor().position(), 6);
  }

  void AddTextKeepsTheUsersSelection() {
    QTextEdit log;
    AddText(log, "alpha beta", kBlack);
    Select(log, 10, 6);  // "beta", selected backwards
    AddText(log, "new ", kRed);
    QCOMPARE(log.toPlainText(), QString("alpha new beta"));
    QCOMPARE(Runs(log), (QStringList{"alpha /#000000", "new /#ff0000", "beta/#000000"}));
    QVERIFY(!log.textCursor().hasSelection());
    QCOMPARE(log.textCursor().position(), 10);
  }

  void AddTextWithEmptyTextChangesNothing() {
    QTextEdit log;
    AddText(log, "one\r\ntwo", kBlue);
    Select(log, 2, 2);
    const QString html = log.toHtml();
    AddText(log, "", kRed);
    QCOMPARE(log.toHtml(), html);
    QCOMPARE(log.textCursor().position(), 2);
  }

  void DropRules_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("no names") << QStringList{} << "";
    QTest::newRow("lower case") << QStringList{"/r/a.wav"} << "/r/a.wav";
    QTest::newRow("upper case") << QStringList{"/r/a.WAV"} << "/r/a.WAV";
    QTest::newRow("mixed case") << QStringList{"/r/a.Wav"} << "/r/a.Wav";
    QTest::newRow("no dot") << QStringList{"/r/recordwav"} << "/r/recordwav";
    QTest::newRow("blanks and umlauts") << QStringList{QStringLiteral("/r/Über tragung.wav")}
                                        << QStringLiteral("/r/Über tragung.wav");
    QTest::newRow("mp3") << QStringList{"/r/a.mp3"} << "";
    QTest::newRow("wave") << QStringList{"/r/a.wave"} << "";
    QTest::newRow("shorter than three") << QStringList{"av"} << "";
    QTest::newRow("first of three counts")
        << QStringList{"/r/a.wav", "/r/b.txt", "/r/c.mp3"} << "/r/a.wav";
    QTest::newRow("later ones do not") << QStringList{"/r/a.txt", "/r/b.wav", "/r/c.wav"} << "";
  }

  void DropRules() {
    QFETCH(QStringList, dropped);
    QFETCH(QString, chosen);
    QCOMPARE(DroppedWavFile(dropped), chosen);
  }

  void OpenCancelledStartsNothing() {
    QTextEdit log;
    QPlainTextEdit results;
    FakeOpenFileDialog dialog;
    Form1Context form(log, results, dialog, {});
    form.selectedFile = "/r/earlier.wav";
    Form1_Load(log);
    const QString before = log.toHtml();
    MenuFileOpen_Click(form);
    QCOMPARE(dialog.shown, 1);
    QCOMPARE(dialog.shownFileName, QString(""));
    QCOMPARE(dialog.shownFilter, QString("WAV Files (WAV Files (*.wav)|*.wav|All Files (*.*)|*.*"));
    QCOMPARE(dialog.shownFilterIndex, 1);
    QCOMPARE(form.selectedFile, QString(""));
    QCOMPARE(log.toHtml(), before);
  }

  // Whatever the dialog gives is run, whatever its extension; with no
  // programs to be found every step fails and the run still goes through.
  void OpenRunsTheChosenFile() {
    WorkFolder work;
    QTextEdit log;
    QPlainTextEdit results;
    FakeOpenFileDialog dialog("/r/notes.txt");
    Form1Context form(log, results, dialog, {});
    MenuFileOpen_Click(form);
    QCOMPARE(form.selectedFile, QString("/r/notes.txt"));
    QCOMPARE(LogLines(log), (QStringList{
                                "blue: open /r/notes.txt",
                                "blue: sox is processing ... please wait",
                                "red: error open file...",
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
  }

  void QtDialogGetsBothFileTypes() {
    QCOMPARE(QtNameFilters("WAV Files (WAV Files (*.wav)|*.wav|All Files (*.*)|*.*"),
             (QStringList{"WAV Files (WAV Files (*.wav) (*.wav)", "All Files (*.*) (*.*)"}));
  }

  void WindowLayout() {
    Form1 window{QStringList()};
    QCOMPARE(window.windowTitle(), QString(" Tarnwick"));
    QCOMPARE(window.centralWidget()->size(), QSize(672, 268));
    const auto* log = window.findChild<QTextEdit*>("RichTextBox1");
    const auto* results = window.findChild<QPlainTextEdit*>("Text2");
    QVERIFY(log && results);
    QCOMPARE(log->geometry(), QRect(0, 0, 673, 81));
    QCOMPARE(results->geometry(), QRect(0, 80, 673, 185));
    QCOMPARE(results->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(
        !(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(LogLines(*log).first(), QString("black: Tarnwick Rel. Jun 16, 2008"));
  }

  // Neither box inserts what is dropped on it: text and names of files that
  // are not recordings leave both boxes as they were.
  void BoxesNeverTakeDroppedTextThemselves() {
    WorkFolder work;
    Form1 window{QStringList()};
    auto* log = window.findChild<QTextEdit*>("RichTextBox1");
    auto* results = window.findChild<QPlainTextEdit*>("Text2");
    const QString before = log->toHtml();
    QMimeData data;
    data.setText("dropped text");
    data.setUrls({QUrl::fromLocalFile("/r/notes.txt")});
    for (QWidget* box : {log->viewport(), results->viewport()}) Drop(*box, data);
    QCOMPARE(log->toHtml(), before);
    QCOMPARE(results->toPlainText(), QString(""));
  }

  void DroppedRecordingStartsARunFromEitherBox() {
    WorkFolder work;
    Form1 window{QStringList()};
    auto* log = window.findChild<QTextEdit*>("RichTextBox1");
    auto* results = window.findChild<QPlainTextEdit*>("Text2");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/r/one.wav")});
    for (QWidget* box : {log->viewport(), results->viewport()}) {
      log->clear();
      Drop(*box, data);
      QCOMPARE(LogLines(*log).first(), QString("blue: open /r/one.wav"));
      QCOMPARE(results->toPlainText(), QString(""));
    }
  }
};

QTEST_MAIN(WindowLogTest)
#include "window_log_test.moc"
