#include "shell/win32/rich_edit_box_win32.h"

#include <richedit.h>

#include "shell/core/wide_text.h"

namespace {

void Select(HWND control, LONG first, LONG last) {
  CHARRANGE range{first, last};
  SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

}  // namespace

std::int32_t RichEditBox::SelStart() const {
  CHARRANGE range{};
  SendMessageW(control_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range.cpMin < range.cpMax ? range.cpMin : range.cpMax;
}

void RichEditBox::SetSelStart(std::int32_t start) { Select(control_, start, start); }

void RichEditBox::SetSelLength(std::int32_t length) {
  const std::int32_t start = SelStart();
  Select(control_, start, start + length);
}

void RichEditBox::SetSelText(const std::u16string& text) {
  SendMessageW(control_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

void RichEditBox::SetSelColour(TColor colour) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = colour;  // a COLORREF has red in its low byte too
  SendMessageW(control_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void RichEditBox::SetText(const std::u16string& text) {
  SetWindowTextW(control_, L"");
  SetSelText(text);
}
