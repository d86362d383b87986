#pragma once

#include <windows.h>

#include "shell/core/window_port.h"

// Text2 over a multi-line EDIT control.
class EditBox final : public TextBox {
 public:
  explicit EditBox(HWND control) : control_(control) {}

  void SetText(const std::u16string& text) override;
  void SetSelText(const std::u16string& text) override;

 private:
  HWND control_;
};
