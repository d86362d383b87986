#pragma once

#include <windows.h>

#include "shell/core/window_port.h"

// RichTextBox1 over a RichEdit control, which keeps a line break as one
// character (a CR) just as the run logic counts it.
class RichEditBox final : public RichTextBox {
 public:
  explicit RichEditBox(HWND control) : control_(control) {}

  std::int32_t SelStart() const override;
  void SetSelStart(std::int32_t start) override;
  void SetSelLength(std::int32_t length) override;
  void SetSelText(const std::u16string& text) override;
  void SetSelColour(TColor colour) override;
  void SetText(const std::u16string& text) override;

 private:
  HWND control_;
};
