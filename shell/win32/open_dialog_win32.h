#pragma once

#include <windows.h>

#include "shell/core/window_port.h"

// CommonDialog1: the system's Open dialog, modal to the window `owner`.
class OpenFileDialog final : public OpenDialog {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  std::u16string ShowOpen(const std::u16string& fileName, const std::u16string& filter,
                          std::int32_t filterIndex) override;

 private:
  HWND owner_ = nullptr;
};
