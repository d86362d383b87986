#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "signalview/window/repair_search.h"

// The Repair action's window on Windows, beside the recording's window
// that owns it: the search's progress, the table of candidates, and the
// chosen one saved on request; `openRepaired` then shows the saved file.
// Closing it ends the search and its SoX runs at once; `closed` then tells
// the owner, which may let the object go.
class RepairDialog {
 public:
  RepairDialog(HWND owner, UINT dpi, const std::wstring& recording, bool raw,
               const SampleFile& samples, const RepairBasis& basis,
               const Diagnostics& diagnostics, std::function<void(const std::wstring&)> openRepaired,
               std::function<void()> closed);
  ~RepairDialog();
  RepairDialog(const RepairDialog&) = delete;
  RepairDialog& operator=(const RepairDialog&) = delete;

  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void SearchChanged();
  void ChooseTarget();
  void LayOut();
  int Scaled(int pixels) const;

  std::wstring recording_;
  std::function<void(const std::wstring&)> openRepaired_;
  std::function<void()> closed_;
  UINT dpi_;
  HFONT font_ = nullptr;
  HFONT tableFont_ = nullptr;
  HWND window_ = nullptr;
  HWND status_ = nullptr;
  HWND progress_ = nullptr;
  HWND table_ = nullptr;
  HWND save_ = nullptr;
  HWND close_ = nullptr;
  bool searched_ = false;
  std::string shownTable_;
  std::unique_ptr<RepairSearch> search_;
};
