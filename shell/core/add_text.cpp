#include "shell/core/add_text.h"

void AddText(RichTextBox& rtfBox, std::u16string strText, TColor tColor) {
  const std::int32_t start = rtfBox.SelStart();
  rtfBox.SetSelLength(0);
  rtfBox.SetSelText(strText);
  // The box keeps every line break as one character, so the inserted text
  // is shorter there than strText by one for each CR LF; its length is what
  // the insertion point moved over.
  const std::int32_t length = rtfBox.SelStart() - start;
  rtfBox.SetSelStart(start);
  rtfBox.SetSelLength(length);
  rtfBox.SetSelColour(tColor);
  rtfBox.SetSelLength(0);
  rtfBox.SetSelStart(start + length);
}
