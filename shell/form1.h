#pragma once

#include <QMainWindow>
#include <QStringList>

#include "form1_context.h"
#include "open_file_dialog.h"

class QPlainTextEdit;
class QTextEdit;

// Brannock's one window: the log box on top, the result box below, the File
// menu. It builds the controls and hands every event to its handler.
class Form1 final : public QMainWindow {
  Q_OBJECT

 public:
  explicit Form1(QStringList programFolders);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTextEdit* const richTextBox1_;
  QPlainTextEdit* const text2_;
  QtOpenFileDialog commonDialog1_;
  Form1Context context_;
};
