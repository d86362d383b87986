#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "shell/core/form1_context.h"
#include "shell/qt/open_file_dialog.h"
#include "shell/qt/qt_boxes.h"

class QPlainTextEdit;
class QTextEdit;

// Brannock's one window: the log box on top, the result box below, the File
// menu. It builds the controls, lends them to the run logic, and hands every
// event to its handler.
class Form1 final : public QMainWindow, public WindowPort {
  Q_OBJECT

 public:
  explicit Form1(std::vector<std::string> programFolders);

  // The recordings named on the command line, as full paths.
  void CommandLine(const std::vector<std::u16string>& recordings);

  RichTextBox& RichTextBox1() override { return richTextBox1Port_; }
  TextBox& Text2() override { return text2Port_; }
  OpenDialog& CommonDialog1() override { return commonDialog1_; }
  void HandleWindowEvents(std::chrono::milliseconds slice) override;
  void Exit() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTextEdit* const richTextBox1_;
  QPlainTextEdit* const text2_;
  QtRichTextBox richTextBox1Port_;
  QtTextBox text2Port_;
  Form1Context context_;
  QtOpenFileDialog commonDialog1_;  // after context_: it reads the recording chosen last
};
