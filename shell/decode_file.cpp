#include "decode_file.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include "add_text.h"
#include "beacon_file.h"
#include "command_line.h"
#include "display_line.h"
#include "form1_context.h"
#include "shell_x.h"

namespace {

void Log(Form1Context& form, const QString& text, TColor color) {
  AddText(form.richTextBox1, text + QStringLiteral("\r\n"), color);
}

void LogStepFailure(Form1Context& form) { Log(form, QStringLiteral("error open file..."), kRed); }

// The recording, quoted so that it reaches SoX as one argument whatever it
// holds.
QString SoxCommandLine(const QString& recording) {
  return QStringLiteral("sox.exe ") +
         QString::fromStdString(QuoteArgument(recording.toStdString())) +
         QStringLiteral(" -t raw -c1 -r48000 -L -S -b 32 -e signed-integer temp.wav");
}

// One program of the chain, announced and followed by "ready ...". False
// when the window closed during the wait: the run must stop there.
bool RunProgram(Form1Context& form, const QString& announcement, const QString& commandLine) {
  Log(form, announcement, kBlue);
  const std::optional<std::int32_t> exitCode =
      ShellX(commandLine, kNormalFocus, true, form.programFolders, form.windowClosed);
  if (form.windowClosed) return false;
  if (!exitCode) LogStepFailure(form);
  Log(form, QStringLiteral("ready ..."), kBlue);
  return true;
}

// The display lines go in at the result box's insertion point in one
// insertion, which is the same as inserting them one after another there,
// and keeps a long file from laying out the box once per line.
void ShowBeaconLines(Form1Context& form) {
  BeaconFile beacon;
  if (!beacon.Open(QStringLiteral("beacon.txt"))) {
    LogStepFailure(form);
    return;
  }
  QString displayLines;
  while (!beacon.AtEnd()) {
    if (!beacon.ReadLine(&form.beaconLine)) LogStepFailure(form);
    displayLines += BuildDisplayLine(form.beaconLine);
  }
  beacon.Close();
  if (displayLines.isEmpty()) return;
  QTextCursor cursor = form.text2.textCursor();
  cursor.insertText(displayLines);
  form.text2.setTextCursor(cursor);
}

void RunChain(Form1Context& form) {
  form.richTextBox1.setPlainText(QString());
  form.text2.setPlainText(QString());
  Log(form, QStringLiteral("open ") + form.selectedFile, kBlue);
  if (!RunProgram(form, QStringLiteral("sox is processing ... please wait"),
                  SoxCommandLine(form.selectedFile)) ||
      !RunProgram(form, QStringLiteral("demodulator is processing ..."),
                  QStringLiteral("Demodulator.exe temp.wav raw_beacon_data.bin")) ||
      !RunProgram(form, QStringLiteral("decoder_demo is processing ..."),
                  QStringLiteral("decoder_demo.exe"))) {
    return;
  }
  ShowBeaconLines(form);
}

}  // namespace

void Decode_File(Form1Context& form) {
  form.runInProgress = true;
  RunChain(form);
  form.runInProgress = false;
}
