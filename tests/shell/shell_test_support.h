#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "open_file_dialog.h"

class QTextEdit;
class QPlainTextEdit;

// An Open dialog that answers at once and remembers how it was set up.
class FakeOpenFileDialog final : public OpenFileDialog {
 public:
  explicit FakeOpenFileDialog(QString answer = {}) : answer(std::move(answer)) {}

  QString Show(const QString& fileName, const QString& filter, int filterIndex) override {
    ++shown;
    shownFileName = fileName;
    shownFilter = filter;
    shownFilterIndex = filterIndex;
    return answer;
  }

  QString answer;
  int shown = 0;
  QString shownFileName;
  QString shownFilter;
  int shownFilterIndex = 0;
};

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
