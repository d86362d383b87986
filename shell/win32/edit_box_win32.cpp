#include "shell/win32/edit_box_win32.h"

#include "shell/core/wide_text.h"

void EditBox::SetText(const std::u16string& text) {
  SetWindowTextW(control_, Wide(text).c_str());
  const int end = GetWindowTextLengthW(control_);
  SendMessageW(control_, EM_SETSEL, end, end);
}

void EditBox::SetSelText(const std::u16string& text) {
  SendMessageW(control_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}
