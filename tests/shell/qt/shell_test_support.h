#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QMimeData;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The log's paragraphs, each as "colour: text" with the colour named
// black, blue or red ("mixed" when a paragraph holds more than one colour);
// an empty paragraph is "".
QStringList LogLines(const QTextEdit& log);

// The result box's lines; the empty one behind the last line break too.
QStringList ResultLines(const QPlainTextEdit& results);

// A fresh temporary folder that is the current folder while the object
// lives.
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  QString Path(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
  QString previous_;
};

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);

// Drags `data` onto `target` and drops it there, as a file manager does.
void Drop(QWidget& target, const QMimeData& data);
