#include "signalview/window/listen_window_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "common/utf16_win32.h"
#include "signalview/window/live_painter.h"
#include "signalview/window/window_controls_win32.h"
#include "signalview/window/window_dpi_win32.h"

namespace {

constexpr wchar_t kClassName[] = L"SignalViewListenWindow";
constexpr UINT_PTR kTimerId = 1;
constexpr int kStatusId = 1;
constexpr int kHintsId = 2;
constexpr int kFramesId = 3;

// The layout's pixels at 96 dots per inch, scaled to the window's.
constexpr int kLayoutDpi = 96;
constexpr int kClientWidth = 1100;
constexpr int kClientHeight = 800;
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kControlsHeight = 24;
constexpr int kButtonWidth = 80;
constexpr int kStatusHeight = 36;
constexpr int kLabelHeight = 18;
constexpr int kLaneHeight = 150;
constexpr int kHintsHeight = 64;
constexpr int kFontPoints = 9;
constexpr int kColumnWidths[] = {40, 80, 60, 50, 80, 400};
constexpr COLORREF kDoubtful = RGB(200, 120, 0);

void SetText(HWND control, const std::string& text) {
  SetWindowTextW(control, ToUtf16(text).c_str());
}

}  // namespace

ListenWindow::ListenWindow(HINSTANCE instance, const ListenSettings& settings,
                           const std::string& sourceName)
    : instance_(instance), core_(settings) {
  const INITCOMMONCONTROLSEX controls{sizeof controls,
                                      ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterFrameClass(instance, FrameProcedure, kClassName);
  frame_ = CreateWindowExW(0, kClassName, ToUtf16("SignalView: listening to " + sourceName).c_str(),
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                           0, nullptr, nullptr, instance, this);
  if (frame_ == nullptr) return;
  meter_ = std::make_unique<PaintedPane>(
      frame_, [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        PaintLevelMeter(canvas, area, core_.view().LevelNow());
      },
      [](const PaintedPane::Mouse&) {});
  minutes_ = std::make_unique<PaintedPane>(
      frame_, [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        PaintLiveMinutes(canvas, area, core_.view());
      },
      [](const PaintedPane::Mouse&) {});
  seconds_ = std::make_unique<PaintedPane>(
      frame_, [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        PaintLiveRing(canvas, area, core_.view(),
                      LiveWindowCore::kSecondsShown * static_cast<std::int64_t>(kSampleRate), true);
      },
      [](const PaintedPane::Mouse&) {});
  pause_ = CreateChild(frame_, 0, L"BUTTON", L"Pause", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE,
                       kPauseId);
  stopButton_ = CreateChild(frame_, 0, L"BUTTON", L"Stop", WS_TABSTOP | BS_PUSHBUTTON, kStopId);
  status_ = CreateChild(frame_, 0, L"STATIC", L"Starting...", SS_LEFT | SS_NOPREFIX, kStatusId);
  minutesLabel_ = CreateChild(frame_, 0, L"STATIC", L"The last five minutes", SS_LEFT, 0);
  secondsLabel_ = CreateChild(frame_, 0, L"STATIC", L"The last ten seconds", SS_LEFT, 0);
  hints_ = CreateChild(frame_, 0, L"STATIC", L"Hints: none yet", SS_LEFT | SS_NOPREFIX, kHintsId);
  frames_ = CreateChild(frame_, WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                        WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, kFramesId);
  SendMessageW(frames_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (std::size_t column = 0; column < kLiveFrameColumns.size(); ++column) {
    std::wstring head = ToUtf16(kLiveFrameColumns[column]);
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT | LVCF_SUBITEM;
    item.pszText = head.data();
    item.iSubItem = static_cast<int>(column);
    SendMessageW(frames_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
  }
  SetDpi(DpiOf(frame_));
  // The first size: the layout's, at most the work area of the window's monitor.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(frame_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const RECT& work = monitor.rcWork;
  SetWindowPos(frame_, nullptr, work.left, work.top,
               std::min(frame.right - frame.left, work.right - work.left),
               std::min(frame.bottom - frame.top, work.bottom - work.top),
               SWP_NOZORDER | SWP_NOACTIVATE);
  SetTimer(frame_, kTimerId, LiveWindowCore::kTickMs, nullptr);
}

ListenWindow::~ListenWindow() {
  core_.Stop();
  meter_.reset();
  minutes_.reset();
  seconds_.reset();
  if (IsWindow(frame_)) DestroyWindow(frame_);
  UnregisterClassW(kClassName, instance_);
  if (font_ != nullptr) DeleteObject(font_);
}

void ListenWindow::Show(int showCommand) {
  ShowWindow(frame_, showCommand);
  UpdateWindow(frame_);
  SetFocus(stopButton_);
}

void ListenWindow::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(frame_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int ListenWindow::Scaled(int pixels) const {
  return MulDiv(pixels, static_cast<int>(dpi_), kLayoutDpi);
}

void ListenWindow::SetDpi(UINT dpi) {
  dpi_ = dpi;
  const HFONT oldFont = font_;
  font_ = MessageFont(kFontPoints, dpi, false);
  for (const HWND control :
       {pause_, stopButton_, status_, minutesLabel_, secondsLabel_, hints_, frames_})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  for (PaintedPane* pane : {meter_.get(), minutes_.get(), seconds_.get()})
    pane->SetFont(font_, dpi);
  for (std::size_t column = 0; column < kLiveFrameColumns.size(); ++column)
    SendMessageW(frames_, LVM_SETCOLUMNWIDTH, column, Scaled(kColumnWidths[column]));
  if (oldFont != nullptr) DeleteObject(oldFont);
}

// From the top: the meter with Pause and Stop at its right, the status,
// the two lanes under their names, the hints, and the frame list in the
// rest.
void ListenWindow::LayOut() {
  RECT client;
  GetClientRect(frame_, &client);
  const int margin = Scaled(kMargin);
  const int gap = Scaled(kGap);
  const int width = std::max(0, static_cast<int>(client.right) - 2 * margin);
  const int button = Scaled(kButtonWidth);
  int y = margin;
  const int controls = Scaled(kControlsHeight);
  MoveWindow(meter_->Handle(), margin, y, std::max(0, width - 2 * (button + gap)), controls, TRUE);
  MoveWindow(pause_, margin + width - 2 * button - gap, y, button, controls, TRUE);
  MoveWindow(stopButton_, margin + width - button, y, button, controls, TRUE);
  y += controls + gap;
  const auto place = [&](HWND control, int height) {
    MoveWindow(control, margin, y, width, height, TRUE);
    y += height + gap;
  };
  place(status_, Scaled(kStatusHeight));
  place(minutesLabel_, Scaled(kLabelHeight));
  place(minutes_->Handle(), Scaled(kLaneHeight));
  place(secondsLabel_, Scaled(kLabelHeight));
  place(seconds_->Handle(), Scaled(kLaneHeight));
  place(hints_, Scaled(kHintsHeight));
  MoveWindow(frames_, margin, y, width, std::max(0, static_cast<int>(client.bottom) - margin - y),
             TRUE);
}

void ListenWindow::AddFrames(const std::vector<Frame>& frames) {
  for (const Frame& frame : frames) {
    const int row = static_cast<int>(doubtful_.size());
    doubtful_.push_back(LiveFrameDoubtful(frame));
    const std::array<std::string, 6> texts = LiveFrameRow(frame, row + 1);
    for (std::size_t column = 0; column < texts.size(); ++column) {
      std::wstring text = ToUtf16(texts[column]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.iSubItem = static_cast<int>(column);
      item.pszText = text.data();
      SendMessageW(frames_, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW,
                   static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
  }
  if (!frames.empty() && !paused_) {
    SendMessageW(frames_, LVM_ENSUREVISIBLE, doubtful_.size() - 1, FALSE);
  }
}

void ListenWindow::Tick() {
  AddFrames(core_.NewFrames());
  meter_->Invalidate();
  if (core_.PictureDue(paused_)) {
    minutes_->Invalidate();
    seconds_->Invalidate();
  }
  std::string hints;
  if (core_.HintsText(&hints)) SetText(hints_, hints);
  const std::wstring status = ToUtf16(core_.StatusText());
  // Set only when it changed, so that the line does not flicker.
  std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(status_)) + 1, L'\0');
  GetWindowTextW(status_, shown.data(), static_cast<int>(shown.size()));
  shown.resize(shown.size() - 1);
  if (shown != status) SetWindowTextW(status_, status.c_str());
}

void ListenWindow::Stop() {
  core_.Stop();
  Tick();
  const std::string path = core_.recordingPath();
  if (path.empty()) return;
  stopped_ = path;
  DestroyWindow(frame_);
}

LRESULT ListenWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != kFramesId || header.code != NM_CUSTOMDRAW) return 0;
  // A doubtful frame's trust in its own colour.
  auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const std::size_t row = draw.nmcd.dwItemSpec;
      const bool doubtful = row < doubtful_.size() && doubtful_[row];
      draw.clrText = doubtful && draw.iSubItem == static_cast<int>(kLiveTrustColumn)
                         ? kDoubtful
                         : GetSysColor(COLOR_WINDOWTEXT);
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

LRESULT CALLBACK ListenWindow::FrameProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* const create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* const self = reinterpret_cast<ListenWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->frame_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT ListenWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kPauseId) {
        paused_ = SendMessageW(pause_, BM_GETCHECK, 0, 0) == BST_CHECKED;
      } else if (LOWORD(wParam) == kStopId) {
        Stop();
      }
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_TIMER:
      if (wParam == kTimerId) Tick();
      return 0;
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_DPICHANGED: {
      SetDpi(LOWORD(wParam));
      TakeSuggestedPlace(frame_, lParam);
      LayOut();
      return 0;
    }
    case WM_CLOSE:
      core_.Stop();
      DestroyWindow(frame_);
      return 0;
    case WM_DESTROY:
      KillTimer(frame_, kTimerId);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(frame_, message, wParam, lParam);
  }
}
