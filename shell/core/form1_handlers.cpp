#include "shell/core/form1_handlers.h"

#include "shell/core/add_text.h"
#include "shell/core/decode_file.h"
#include "shell/core/form1_context.h"

namespace {

void ChooseDroppedFile(Form1Context& form, const std::vector<std::u16string>& droppedNames) {
  // Two chains must never work on the same working files at once.
  if (form.runInProgress) return;
  const std::u16string file = DroppedWavFile(droppedNames);
  if (file.empty()) return;
  form.selectedFile = file;
  Decode_File(form);
}

char16_t UpperCase(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

}  // namespace

void Form1_Load(Form1Context& form) {
  RichTextBox& log = form.window.RichTextBox1();
  AddText(log, u"Tarnwick Rel. Jun 16, 2008\r\n", kBlack);
  AddText(log, std::u16string(64, u'=') + u"\r\n\r\n", kBlack);
}

void MenuFileOpen_Click(Form1Context& form) {
  if (form.runInProgress) return;
  form.selectedFile = form.window.CommonDialog1().ShowOpen(
      u"", u"WAV Files (WAV Files (*.wav)|*.wav|All Files (*.*)|*.*", 1);
  if (!form.selectedFile.empty()) Decode_File(form);
}

void MenuFileExit_Click(Form1Context& form) {
  form.windowClosed = true;
  form.window.Exit();
}

void Form1_Unload(Form1Context& form) { form.windowClosed = true; }

std::u16string DroppedWavFile(const std::vector<std::u16string>& droppedNames) {
  if (droppedNames.empty()) return {};
  const std::u16string& first = droppedNames.front();
  if (first.size() < 3) return {};
  std::u16string last;
  for (std::size_t i = first.size() - 3; i < first.size(); ++i) last += UpperCase(first[i]);
  return last == u"WAV" ? first : std::u16string();
}

void RichTextBox1_OLEDragDrop(Form1Context& form, const std::vector<std::u16string>& droppedNames) {
  ChooseDroppedFile(form, droppedNames);
}

void Text2_OLEDragDrop(Form1Context& form, const std::vector<std::u16string>& droppedNames) {
  ChooseDroppedFile(form, droppedNames);
}

void Form1_CommandLine(Form1Context& form, const std::vector<std::u16string>& names) {
  ChooseDroppedFile(form, names);
}
