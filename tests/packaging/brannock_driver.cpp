// Drives a running Brannock from inside, as a user would, for the tests of
// the built and the installed program. Qt loads it as a generic plugin:
//   QT_PLUGIN_PATH=<folder holding generic/> QT_QPA_GENERIC_PLUGINS=brannockdriver Brannock
// Once the window is up it reports on standard output the window's title,
// the current folder, what standard input is and the font each box got; with BRANNOCK_DRIVER_DROP
// set to a file it drops that file on the log box, which runs the decoding
// chain, and reports both boxes afterwards; with BRANNOCK_DRIVER_AWAIT_RUN
// set it waits instead for the run of the recording named on Brannock's
// command line to end (the log's third "ready ..."). Then it chooses File,
// Exit.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <set>

namespace {

void Report(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

// The advance of every printable ASCII character at 2048 pixels, unhinted:
// in the design units of a font of 2048 units to the em, as Courier New's
// are. One figure for a fixed-pitch font.
QString Advances(const QFont& boxFont) {
  QFont font = boxFont;
  font.setPixelSize(2048);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF metrics(font);
  std::set<qreal> advances;
  for (char c = ' '; c <= '~'; ++c) advances.insert(metrics.horizontalAdvance(QLatin1Char(c)));
  QStringList figures;
  for (const qreal advance : advances) figures.append(QString::number(advance));
  return figures.join(QLatin1Char(' '));
}

void ReportFont(const QString& name, const QWidget& box) {
  Report(QStringLiteral("font %1: %2, advance %3")
             .arg(name, QFontInfo(box.font()).family(), Advances(box.font())));
}

void ReportText(const QString& name, const QString& text) {
  Report(QStringLiteral("%1 {").arg(name));
  Report(text);
  Report(QStringLiteral("}"));
}

QMainWindow* FindWindow() {
  for (QWidget* const widget : QApplication::topLevelWidgets()) {
    if (auto* const window = qobject_cast<QMainWindow*>(widget)) return window;
  }
  return nullptr;
}

QAction* FindMenuItem(QMainWindow& window, const QString& menuTitle, const QString& itemText) {
  for (QAction* const menu : window.menuBar()->actions()) {
    if (menu->text() != menuTitle || !menu->menu()) continue;
    for (QAction* const item : menu->menu()->actions()) {
      if (item->text() == itemText) return item;
    }
  }
  return nullptr;
}

void Drop(QWidget& box, const QString& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QDir(file).absolutePath())});
  // As a real drag: it enters the box first, then the file is let go.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&box, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&box, &drop);  // returns when the run has ended
}

bool RunEnded(const QTextEdit& log) {
  return log.toPlainText().count(QStringLiteral("ready ...")) == 3;
}

void Drive() {
  QMainWindow* const window = FindWindow();
  auto* const log =
      window ? window->findChild<QTextEdit*>(QStringLiteral("RichTextBox1")) : nullptr;
  auto* const results =
      window ? window->findChild<QPlainTextEdit*>(QStringLiteral("Text2")) : nullptr;
  QAction* const exit =
      window ? FindMenuItem(*window, QStringLiteral("File"), QStringLiteral("Exit")) : nullptr;
  if (!log || !results || !exit) {
    Report(QStringLiteral("driver: the window, its boxes or File, Exit not found"));
    QCoreApplication::exit(3);
    return;
  }
  Report(QStringLiteral("title: \"%1\"").arg(window->windowTitle()));
  Report(QStringLiteral("folder: %1").arg(QDir::currentPath()));
  Report(QStringLiteral("input: %1").arg(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/0"))));
  ReportFont(QStringLiteral("RichTextBox1"), *log);
  ReportFont(QStringLiteral("Text2"), *results);
  const QString recording = qEnvironmentVariable("BRANNOCK_DRIVER_DROP");
  if (!recording.isEmpty()) Drop(*log->viewport(), recording);
  const auto finish = [log, results, exit] {
    ReportText(QStringLiteral("log"), log->toPlainText());
    ReportText(QStringLiteral("results"), results->toPlainText());
    exit->trigger();
  };
  if (qEnvironmentVariableIsEmpty("BRANNOCK_DRIVER_AWAIT_RUN")) {
    finish();
    return;
  }
  // Looked at from the window's own event handling, between two looks at
  // a program of the run and after the run.
  auto* const poll = new QTimer(window);
  QObject::connect(poll, &QTimer::timeout, window, [poll, log, finish] {
    if (!RunEnded(*log)) return;
    poll->stop();
    finish();
  });
  poll->start(20);
}

class DriverPlugin final : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "brannock_driver.json")

 public:
  // Called while the application object is made; the window follows, so
  // the driver starts once the event loop runs.
  QObject* create(const QString& /*key*/, const QString& /*parameters*/) override {
    auto* const driver = new QObject;
    QTimer::singleShot(0, driver, &Drive);
    return driver;
  }
};

}  // namespace

#include "brannock_driver.moc"
