#pragma once

#include <QString>
#include <QStringList>
#include <utility>

class OpenFileDialog;
class QPlainTextEdit;
class QTextEdit;

// What the window's handlers and the decoding run share: the controls, the
// window-level state, and the folders in which programs are looked for.
struct Form1Context {
  Form1Context(QTextEdit& log, QPlainTextEdit& results, OpenFileDialog& dialog, QStringList folders)
      : richTextBox1(log),
        text2(results),
        commonDialog1(dialog),
        programFolders(std::move(folders)) {}

  QTextEdit& richTextBox1;  // the coloured log
  QPlainTextEdit& text2;    // the result lines
  OpenFileDialog& commonDialog1;
  QStringList programFolders;

  QString selectedFile;  // the recording chosen last
  QString beaconLine;    // the line of beacon.txt read last
  bool runInProgress = false;
  bool windowClosed = false;  // from then on nothing touches the controls
};
