// The Qt window: its layout, AddText in a real log box, drops reaching the
// handlers, the dialog's file types and the folder it begins in.

#include <QFileDialog>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>

#include "shell/core/add_text.h"
#include "shell/qt/form1.h"
#include "shell/qt/open_file_dialog.h"
#include "shell/qt/qt_boxes.h"
#include "tests/shell/qt/shell_test_support.h"

namespace {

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

// Chooses File, Open and cancels the dialog; the folder it began in.
QString OpenDialogFolder(Form1& window) {
  QString folder;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&folder] {
    auto* const dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    folder = dialog->directory().absolutePath();
    dialog->reject();
  });
  poll.start(10);
  for (QAction* const item : window.menuBar()->actions().first()->menu()->actions()) {
    if (item->text() == "Open") item->trigger();
  }
  return folder;
}

}  // namespace

class WindowLogTest : public QObject {
  Q_OBJECT

 private slots:
  void AddTextAppendsPlainColouredText() {
    QTextEdit log;
    QtRichTextBox box(log);
    AddText(box, u"<b>one</b> &amp;\r\n", kBlue);
    AddText(box, u"two\r\n\r\n", kRed);
    AddText(box, u"three", kBlack);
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
    QtRichTextBox box(log);
    AddText(box, u"AB", kBlack);
    Select(log, 1, 1);
    AddText(box, u"x\r\ny\r\n", kBlue);
    AddText(box, u"z", kRed);
    QCOMPARE(log.toPlainText(), QString("Ax\ny\nzB"));
    QCOMPARE(Runs(log),
             (QStringList{"A/#000000", "x/#0000ff", "y/#0000ff", "z/#ff0000", "B/#000000"}));
    QCOMPARE(log.textCursor().position(), 6);
  }

  void AddTextKeepsTheUsersSelection() {
    QTextEdit log;
    QtRichTextBox box(log);
    AddText(box, u"alpha beta", kBlack);
    Select(log, 10, 6);  // "beta", selected backwards
    AddText(box, u"new ", kRed);
    QCOMPARE(log.toPlainText(), QString("alpha new beta"));
    QCOMPARE(Runs(log), (QStringList{"alpha /#000000", "new /#ff0000", "beta/#000000"}));
    QVERIFY(!log.textCursor().hasSelection());
    QCOMPARE(log.textCursor().position(), 10);
  }

  void AddTextWithEmptyTextChangesNothing() {
    QTextEdit log;
    QtRichTextBox box(log);
    AddText(box, u"one\r\ntwo", kBlue);
    Select(log, 2, 2);
    const QString html = log.toHtml();
    AddText(box, u"", kRed);
    QCOMPARE(log.toHtml(), html);
    QCOMPARE(log.textCursor().position(), 2);
  }

  void QtDialogGetsBothFileTypes() {
    QCOMPARE(QtNameFilters("WAV Files (WAV Files (*.wav)|*.wav|All Files (*.*)|*.*"),
             (QStringList{"WAV Files (WAV Files (*.wav) (*.wav)", "All Files (*.*) (*.*)"}));
  }

  void WindowLayout() {
    Form1 window{std::vector<std::string>()};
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
    Form1 window{std::vector<std::string>()};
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
    Form1 window{std::vector<std::string>()};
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

  // Started elsewhere the dialog begins in the current folder; in the
  // hidden working folder that the menu gives Brannock, in the home folder,
  // then in the folder of the recording chosen last, also after a
  // cancelled dialog.
  void OpenDialogNeverBeginsInTheMenusWorkingFolder() {
    QTemporaryDir home;
    const QString recordings = home.filePath("recordings");
    QVERIFY(QDir().mkpath(home.filePath(".local/share/brannock")) && QDir().mkpath(recordings));
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_DATA_HOME");
    const QString previousFolder = QDir::currentPath();
    // First, before any dialog of this process has gone anywhere (Qt's
    // dialog goes on where the one before it ended).
    QDir::setCurrent(recordings);
    {
      Form1 window{std::vector<std::string>()};
      QCOMPARE(OpenDialogFolder(window), recordings);
    }
    QDir::setCurrent(home.filePath(".local/share/brannock"));
    {
      Form1 window{std::vector<std::string>()};
      QCOMPARE(OpenDialogFolder(window), QDir(home.path()).absolutePath());
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(recordings + "/one.wav")});
      Drop(*window.findChild<QTextEdit*>("RichTextBox1")->viewport(), data);
      QCOMPARE(OpenDialogFolder(window), recordings);
      QCOMPARE(OpenDialogFolder(window), recordings);
    }
    QDir::setCurrent(previousFolder);
    qputenv("HOME", previousHome);
  }
};

QTEST_MAIN(WindowLogTest)
#include "window_log_test.moc"
