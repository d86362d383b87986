#include "signalview/window/repair_dialog_win32.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/utf16_win32.h"
#include "signalview/window/window_controls_win32.h"
#include "signalview/window/window_dpi_win32.h"

namespace {

constexpr wchar_t kClassName[] = L"SignalViewRepair";
constexpr UINT kSearchChanged = WM_APP + 2;  // the worker's news
constexpr int kSaveId = 1;
constexpr int kCloseId = 2;
constexpr int kLayoutDpi = 96;
constexpr int kWidth = 980;
constexpr int kHeight = 560;
constexpr int kMargin = 8;
constexpr int kRow = 24;
constexpr int kSaveWidth = 190;
constexpr int kCloseWidth = 90;

void RegisterDialogClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASSEXW dialogClass{};
    dialogClass.cbSize = sizeof dialogClass;
    dialogClass.lpfnWndProc = procedure;
    dialogClass.hInstance = GetModuleHandleW(nullptr);
    dialogClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    dialogClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    dialogClass.lpszClassName = kClassName;
    return RegisterClassExW(&dialogClass) != 0;
  }();
  (void)registered;
}

// Text for an EDIT control: its lines end in CR LF.
std::wstring WithCarriageReturns(const std::string& text) {
  std::wstring wide;
  for (const wchar_t c : ToUtf16(text)) {
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  return wide;
}

}  // namespace

RepairDialog::RepairDialog(HWND owner, UINT dpi, const std::wstring& recording, bool raw,
                           const SampleFile& samples, const RepairBasis& basis,
                           const Diagnostics& diagnostics,
                           std::function<void(const std::wstring&)> openRepaired,
                           std::function<void()> closed)
    : recording_(recording),
      openRepaired_(std::move(openRepaired)),
      closed_(std::move(closed)),
      dpi_(dpi) {
  RegisterDialogClass(Procedure);
  const std::size_t slash = recording.find_last_of(L"\\/");
  const std::wstring title =
      L"Repair " + (slash == std::wstring::npos ? recording : recording.substr(slash + 1));
  RECT frame{0, 0, Scaled(kWidth), Scaled(kHeight)};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  RECT ownerFrame;
  GetWindowRect(owner, &ownerFrame);
  window_ = CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            ownerFrame.left + Scaled(40), ownerFrame.top + Scaled(40),
                            frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return;
  font_ = MessageFont(9, dpi, false);
  tableFont_ = FixedPitchFont(9, dpi);
  status_ = CreateChild(window_, 0, L"STATIC",
                    L"Trying corrections through the Demodulator's stages ...", SS_LEFT, 0);
  progress_ = CreateChild(window_, 0, PROGRESS_CLASSW, L"", 0, 0);
  SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
  table_ = CreateChild(window_, WS_EX_CLIENTEDGE, L"EDIT", L"",
                   WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                       ES_AUTOHSCROLL,
                   0);
  SendMessageW(table_, EM_SETLIMITTEXT, 0, 0);
  save_ = CreateChild(window_, 0, L"BUTTON", L"Save repaired recording...", WS_TABSTOP | BS_PUSHBUTTON,
                  kSaveId);
  EnableWindow(save_, FALSE);
  close_ = CreateChild(window_, 0, L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON, kCloseId);
  for (const HWND control : {status_, progress_, save_, close_})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  SendMessageW(table_, WM_SETFONT, reinterpret_cast<WPARAM>(tableFont_), TRUE);
  LayOut();
  const HWND window = window_;
  search_ = std::make_unique<RepairSearch>(FromUtf16(recording), raw, samples, basis, diagnostics,
                                           [window] { PostMessageW(window, kSearchChanged, 0, 0); });
  ShowWindow(window_, SW_SHOW);
}

RepairDialog::~RepairDialog() {
  search_.reset();  // its SoX runs end here, before the window goes
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  DeleteObject(font_);
  DeleteObject(tableFont_);
}

int RepairDialog::Scaled(int pixels) const {
  return MulDiv(pixels, static_cast<int>(dpi_), kLayoutDpi);
}

void RepairDialog::LayOut() {
  RECT client;
  GetClientRect(window_, &client);
  const int margin = Scaled(kMargin);
  const int row = Scaled(kRow);
  const int width = client.right - 2 * margin;
  MoveWindow(status_, margin, margin, width, row, TRUE);
  MoveWindow(progress_, margin, margin + row, width, Scaled(16), TRUE);
  const int tableTop = margin + row + Scaled(16) + margin;
  const int buttons = client.bottom - margin - row;
  MoveWindow(table_, margin, tableTop, width, std::max(0, buttons - margin - tableTop), TRUE);
  MoveWindow(close_, client.right - margin - Scaled(kCloseWidth), buttons, Scaled(kCloseWidth), row,
             TRUE);
  MoveWindow(save_, client.right - 2 * margin - Scaled(kCloseWidth) - Scaled(kSaveWidth), buttons,
             Scaled(kSaveWidth), row, TRUE);
}

void RepairDialog::SearchChanged() {
  if (searched_) return;
  // Once done, the table is the final one.
  const bool done = search_->done();
  const std::string table = search_->Table();
  if (table != shownTable_) {
    shownTable_ = table;
    SetWindowTextW(table_, WithCarriageReturns(table).c_str());
  }
  SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(search_->progress() * 1000), 0);
  if (!done) return;
  searched_ = true;
  ShowWindow(progress_, SW_HIDE);
  const std::wstring status =
      !search_->found() ? ToUtf16(search_->message())
      : search_->chosen() ? L"Save the chosen recording to compare it with this one."
                          : L"No correction gives more frames.";
  SetWindowTextW(status_, status.c_str());
  EnableWindow(save_, search_->chosen());
}

void RepairDialog::ChooseTarget() {
  // The recording's folder and name, "-repaired.wav" for its extension.
  const std::size_t slash = recording_.find_last_of(L"\\/");
  const std::size_t dot = recording_.find_last_of(L'.');
  const std::wstring base =
      dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
          ? recording_.substr(0, dot)
          : recording_;
  std::vector<wchar_t> name(32768, L'\0');  // the longest path the system takes
  const std::wstring preset = (base + L"-repaired.wav").substr(0, name.size() - 1);
  std::copy(preset.begin(), preset.end(), name.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = L"WAV files (*.wav)\0*.wav\0";
  dialog.lpstrTitle = L"Save repaired recording";
  dialog.lpstrDefExt = L"wav";
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return;
  const std::wstring target = name.data();
  std::string message;
  const HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const bool saved = search_->Save(FromUtf16(target), &message);
  SetCursor(cursor);
  if (!saved) {
    SetWindowTextW(status_, ToUtf16(message).c_str());
    return;
  }
  SetWindowTextW(status_, (L"Saved to " + target + L".").c_str());
  if (openRepaired_) openRepaired_(target);
}

LRESULT CALLBACK RepairDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* const create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* const dialog = reinterpret_cast<RepairDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (dialog == nullptr || dialog->window_ == nullptr || dialog->close_ == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return dialog->OnMessage(message, wParam, lParam);
}

LRESULT RepairDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kSearchChanged:
      if (search_) SearchChanged();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kSaveId) ChooseTarget();
      if (LOWORD(wParam) == kCloseId) PostMessageW(window_, WM_CLOSE, 0, 0);
      return 0;
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_CLOSE:
      // The search ends now; the owner lets the rest go.
      search_.reset();
      ShowWindow(window_, SW_HIDE);
      if (closed_) closed_();
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}
