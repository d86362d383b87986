#include "tests/shell/qt/shell_test_support.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

QString ColourName(const QColor& colour) {
  if (colour == QColor(0, 0, 0)) return QStringLiteral("black");
  if (colour == QColor(0, 0, 255)) return QStringLiteral("blue");
  if (colour == QColor(255, 0, 0)) return QStringLiteral("red");
  return colour.name();
}

}  // namespace

QStringList LogLines(const QTextEdit& log) {
  QStringList lines;
  for (QTextBlock block = log.document()->begin(); block.isValid(); block = block.next()) {
    QStringList colours;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QString name = ColourName(fragment.fragment().charFormat().foreground().color());
      if (!colours.contains(name)) colours.append(name);
    }
    if (colours.isEmpty()) {
      lines.append(QString());
    } else {
      lines.append((colours.size() == 1 ? colours.first() : QStringLiteral("mixed")) +
                   QStringLiteral(": ") + block.text());
    }
  }
  return lines;
}

QStringList ResultLines(const QPlainTextEdit& results) {
  return results.toPlainText().split(u'\n');
}

WorkFolder::WorkFolder() : previous_(QDir::currentPath()) {
  QVERIFY(folder_.isValid());
  QVERIFY(QDir::setCurrent(folder_.path()));
}

WorkFolder::~WorkFolder() { QDir::setCurrent(previous_); }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

void Drop(QWidget& target, const QMimeData& data) {
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
}
