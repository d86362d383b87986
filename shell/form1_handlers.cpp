#include "form1_handlers.h"

#include <QCoreApplication>

#include "add_text.h"
#include "decode_file.h"
#include "form1_context.h"
#include "open_file_dialog.h"

namespace {

void ChooseDroppedFile(Form1Context& form, const QStringList& droppedNames) {
  // Two chains must never work on the same working files at once.
  if (form.runInProgress) return;
  const QString file = DroppedWavFile(droppedNames);
  if (file.isEmpty()) return;
  form.selectedFile = file;
  Decode_File(form);
}

}  // namespace

void Form1_Load(QTextEdit& richTextBox1) {
  AddText(richTextBox1, QStringLiteral("Tarnwick Rel. Jun 16, 2008\r\n"), kBlack);
  AddText(richTextBox1, QString(64, u'=') + QStringLiteral("\r\n\r\n"), kBlack);
}

void MenuFileOpen_Click(Form1Context& form) {
  if (form.runInProgress) return;
  form.selectedFile = form.commonDialog1.Show(
      QString(), QStringLiteral("WAV Files (WAV Files (*.wav)|*.wav|All Files (*.*)|*.*"), 1);
  if (!form.selectedFile.isEmpty()) Decode_File(form);
}

void MenuFileExit_Click(Form1Context& form) {
  form.windowClosed = true;
  QCoreApplication::quit();
}

void Form1_Unload(Form1Context& form) { form.windowClosed = true; }

QString DroppedWavFile(const QStringList& droppedNames) {
  if (droppedNames.isEmpty()) return {};
  const QString& first = droppedNames.first();
  return first.right(3).toUpper() == QStringLiteral("WAV") ? first : QString();
}

void RichTextBox1_OLEDragDrop(Form1Context& form, const QStringList& droppedNames) {
  ChooseDroppedFile(form, droppedNames);
}

void Text2_OLEDragDrop(Form1Context& form, const QStringList& droppedNames) {
  ChooseDroppedFile(form, droppedNames);
}
