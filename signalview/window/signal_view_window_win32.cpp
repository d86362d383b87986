#include "signalview/window/signal_view_window_win32.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/utf16_win32.h"
#include "signalview/repair/repair.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/readout.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/window_controls_win32.h"
#include "signalview/window/window_dpi_win32.h"
#include "signalview/drawing/canvas_gdi_win32.h"

namespace {

constexpr wchar_t kClassName[] = L"SignalViewWindow";
constexpr UINT kReaderChanged = WM_APP + 1;  // the worker's news, posted to the window's thread
constexpr UINT kRepairClosed = WM_APP + 3;   // the Repair window is to go
constexpr UINT kBesideClosed = WM_APP + 4;   // a window beside this one, in lParam, is to go
constexpr int kFrameListId = 1;
constexpr int kFiguresId = 2;
constexpr int kStatusId = 3;
constexpr wchar_t kRecentKey[] = L"Software\\beacon-decoder\\SignalView\\Recent";
constexpr int kRepairWidth = 90;
constexpr int kRepairHeight = 26;

// The layout's pixels at 96 dots per inch, scaled to the window's: the
// process is aware of each monitor's dots per inch (its manifest says so).
constexpr int kLayoutDpi = 96;
constexpr int kClientWidth = 1200;
constexpr int kClientHeight = 840;
constexpr int kOverviewHeight = 120;
constexpr int kListsHeight = 150;
constexpr int kEyeWidth = 260;
constexpr int kGap = 4;
constexpr int kShowWidth = 56;
constexpr int kShowHeight = 24;
constexpr int kBandPad = 3;
constexpr int kFontPoints = 9;

// Dark text on pale grounds, as in the Linux window's verdict band.
constexpr drawing::Colour kHintGround{0xFF, 0xF1, 0xE0};
constexpr drawing::Colour kCalmGround{0xE8, 0xF5, 0xEA};
constexpr drawing::Colour kBandText{0x20, 0x20, 0x20};
constexpr COLORREF kDoubtful = RGB(0xA0, 0x40, 0x00);

constexpr unsigned kWrapped = drawing::kAlignLeft | drawing::kAlignTop | drawing::kWordWrap;

std::string FamilyOf(HFONT font) {
  LOGFONTW logical{};
  GetObjectW(font, sizeof logical, &logical);
  return FromUtf16(logical.lfFaceName);
}

std::wstring Wide(const std::string& text) { return ToUtf16(text); }

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A key's name as the menu shows it beside the command.
std::wstring KeyName(const CommandKey& key) {
  switch (key.named) {
    case CommandKey::kLetter:
      return (key.control ? L"Ctrl+" : L"") + std::wstring(1, static_cast<wchar_t>(key.letter));
    case CommandKey::kHome: return L"Home";
    case CommandKey::kEnd: return L"End";
    case CommandKey::kLeft: return L"Left";
    case CommandKey::kRight: return L"Right";
    case CommandKey::kPageUp: return L"PgUp";
    case CommandKey::kPageDown: return L"PgDn";
    case CommandKey::kPlus: return L"+";
    case CommandKey::kEqual: return L"=";
    case CommandKey::kMinus: return L"-";
  }
  return L"";
}

// The key as an accelerator: virtual keys for the letters and the keys
// that have no character, the character for the rest, whichever key of the
// layout gives it.
ACCEL AcceleratorOf(const CommandKey& key, int id) {
  ACCEL accel{};
  accel.cmd = static_cast<WORD>(id);
  accel.fVirt = FVIRTKEY;
  switch (key.named) {
    case CommandKey::kLetter:
      accel.key = static_cast<WORD>(key.letter);
      if (key.control) accel.fVirt |= FCONTROL;
      break;
    case CommandKey::kHome: accel.key = VK_HOME; break;
    case CommandKey::kEnd: accel.key = VK_END; break;
    case CommandKey::kLeft: accel.key = VK_LEFT; break;
    case CommandKey::kRight: accel.key = VK_RIGHT; break;
    case CommandKey::kPageUp: accel.key = VK_PRIOR; break;
    case CommandKey::kPageDown: accel.key = VK_NEXT; break;
    case CommandKey::kPlus: accel.fVirt = 0; accel.key = L'+'; break;
    case CommandKey::kEqual: accel.fVirt = 0; accel.key = L'='; break;
    case CommandKey::kMinus: accel.fVirt = 0; accel.key = L'-'; break;
  }
  return accel;
}

// Open Recent's entries as the registry keeps them: the path of each in a
// value named by its place from 1, and whether it is raw in "<place> raw".
std::vector<RecentRecording> StoredRecent() {
  std::vector<RecentRecording> recent;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecentKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return recent;
  for (std::size_t k = 1; k <= kRecentRecordings; ++k) {
    std::vector<wchar_t> path(32768, L'\0');
    DWORD size = static_cast<DWORD>((path.size() - 1) * sizeof(wchar_t));
    if (RegGetValueW(key, nullptr, std::to_wstring(k).c_str(), RRF_RT_REG_SZ, nullptr, path.data(),
                     &size) != ERROR_SUCCESS) {
      break;
    }
    DWORD raw = 0;
    DWORD rawSize = sizeof raw;
    RegGetValueW(key, nullptr, (std::to_wstring(k) + L" raw").c_str(), RRF_RT_REG_DWORD, nullptr,
                 &raw, &rawSize);
    recent.push_back({FromUtf16(path.data()), raw != 0});
  }
  RegCloseKey(key);
  return recent;
}

void StoreRecent(const std::vector<RecentRecording>& recent) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRecentKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  for (std::size_t k = 0; k < recent.size(); ++k) {
    const std::wstring path = ToUtf16(recent[k].path);
    const DWORD raw = recent[k].raw ? 1 : 0;
    RegSetValueExW(key, std::to_wstring(k + 1).c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, (std::to_wstring(k + 1) + L" raw").c_str(), 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&raw), sizeof raw);
  }
  RegCloseKey(key);
}

HMENU WindowMenu(HMENU recent) {
  const HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, SignalViewWindow::kOpenId, L"&Open...\tCtrl+O");
  AppendMenuW(file, MF_STRING, SignalViewWindow::kOpenRawId, L"Open &raw samples...");
  AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"Open R&ecent");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, SignalViewWindow::kExitId, L"E&xit\tCtrl+Q");
  const HMENU view = CreatePopupMenu();
  const std::vector<ViewCommandEntry>& commands = ViewCommands();
  for (std::size_t k = 0; k < commands.size(); ++k) {
    if (commands[k].separatorBefore) AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    const std::wstring text = Wide(commands[k].name) + L"\t" + KeyName(commands[k].keys.front());
    AppendMenuW(view, MF_STRING, SignalViewWindow::kViewCommandFirst + k, text.c_str());
  }
  const HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
  return bar;
}

HACCEL WindowKeys() {
  std::vector<ACCEL> keys = {{FVIRTKEY | FCONTROL, 'O', SignalViewWindow::kOpenId},
                             {FVIRTKEY | FCONTROL, 'Q', SignalViewWindow::kExitId}};
  const std::vector<ViewCommandEntry>& commands = ViewCommands();
  for (std::size_t k = 0; k < commands.size(); ++k) {
    for (const CommandKey& key : commands[k].keys)
      keys.push_back(AcceleratorOf(key, SignalViewWindow::kViewCommandFirst + static_cast<int>(k)));
  }
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

// The names dropped, the first one counts, as in Brannock.
std::wstring FirstDropped(HDROP drop) {
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return {};
  std::wstring name(DragQueryFileW(drop, 0, nullptr, 0), L'\0');
  DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size() + 1));
  return name;
}

}  // namespace

SignalViewWindow::SignalViewWindow(HINSTANCE instance, bool raw, SignalViewWindow* openedBy)
    : instance_(instance), raw_(raw), openedBy_(openedBy) {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                           ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterFrameClass(instance, FrameProcedure, kClassName);
  keys_ = WindowKeys();
  recentMenu_ = CreatePopupMenu();
  frame_ = CreateWindowExW(WS_EX_ACCEPTFILES, kClassName, L"SignalView",
                           WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                           nullptr, WindowMenu(recentMenu_), instance, this);
  if (frame_ == nullptr) return;
  FillRecentMenu();
  band_ = std::make_unique<PaintedPane>(
      frame_, [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        PaintBand(canvas, area, true, nullptr);
      },
      [](const PaintedPane::Mouse&) {});
  overview_ = std::make_unique<PaintedPane>(
      frame_, [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        if (shown_.open()) overviewPicture_.Paint(canvas, area, shown_.viewed());
      },
      [this](const PaintedPane::Mouse& mouse) { OverviewMouse(mouse); });
  detail_ = std::make_unique<PaintedPane>(
      frame_, [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        if (shown_.open()) {
          PaintDetail(canvas, area, shown_.viewed());
        } else {
          PaintPlaceholder(canvas, area, kNothingOpen);
        }
      },
      [this](const PaintedPane::Mouse& mouse) { DetailMouse(mouse); });
  eye_ = std::make_unique<PaintedPane>(
      frame_, [this](drawing::Canvas& canvas, const drawing::PixelRect& area) {
        if (shown_.open()) PaintEye(canvas, area, shown_.viewed());
      },
      [](const PaintedPane::Mouse&) {});
  frameList_ = CreateChild(frame_, WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, WC_LISTVIEWW, L"",
                           WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, kFrameListId);
  SendMessageW(frameList_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (std::size_t column = 0; column < kFrameColumns.size(); ++column) {
    std::wstring head = Wide(kFrameColumns[column]);
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT | LVCF_SUBITEM;
    item.pszText = head.data();
    item.iSubItem = static_cast<int>(column);
    SendMessageW(frameList_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
  }
  figures_ = CreateChild(frame_, WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, L"EDIT", L"",
                         WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                         kFiguresId);
  repairButton_ =
      CreateChild(frame_, 0, L"BUTTON", L"Repair...", WS_TABSTOP | BS_PUSHBUTTON, kRepairId);
  EnableWindow(repairButton_, FALSE);
  status_ = CreateChild(frame_, 0, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, kStatusId);
  for (const HWND child : {frameList_, figures_})
    SetWindowSubclass(child, ChildProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
  SetDpi(DpiOf(frame_));
  // The first size: the layout's, at most the work area of the window's monitor.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(frame_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, 0);
  const RECT& work = monitor.rcWork;
  const int width = std::min(frame.right - frame.left, work.right - work.left);
  const int height = std::min(frame.bottom - frame.top, work.bottom - work.top);
  // A repaired recording's window a little below and right of its first.
  RECT first{work.left, work.top, 0, 0};
  if (openedBy_ != nullptr) GetWindowRect(openedBy_->frame_, &first);
  const int step = openedBy_ != nullptr ? Scaled(40) : 0;
  SetWindowPos(frame_, nullptr, first.left + step, first.top + step, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

SignalViewWindow::~SignalViewWindow() {
  reader_.Stop();
  repair_.reset();
  beside_.clear();
  band_.reset();
  overview_.reset();
  detail_.reset();
  eye_.reset();
  if (IsWindow(frame_)) DestroyWindow(frame_);
  UnregisterClassW(kClassName, instance_);
  if (keys_ != nullptr) DestroyAcceleratorTable(keys_);
  if (font_ != nullptr) DeleteObject(font_);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
}

void SignalViewWindow::Show(int showCommand) {
  ShowWindow(frame_, showCommand);
  UpdateWindow(frame_);
  SetFocus(frameList_);
}

int SignalViewWindow::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The wheel goes to the view under the pointer, not to the control
    // with the focus (the frame list, say), as on Linux.
    if (message.message == WM_MOUSEWHEEL) {
      const HWND under = WindowFromPoint(POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)});
      if (PaintedPane::Owns(under)) message.hwnd = under;
    }
    // The keys go to the recording's window they were typed in, this one
    // or one beside it; the Repair window has none.
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t className[64] = L"";
    if (root != nullptr) GetClassNameW(root, className, 64);
    if (std::wstring(className) == kClassName && TranslateAcceleratorW(root, keys_, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

int SignalViewWindow::Scaled(int pixels) const {
  return MulDiv(pixels, static_cast<int>(dpi_), kLayoutDpi);
}

void SignalViewWindow::SetDpi(UINT dpi) {
  dpi_ = dpi;
  const HFONT oldFont = font_;
  const HFONT oldBold = boldFont_;
  font_ = MessageFont(kFontPoints, dpi, false);
  boldFont_ = MessageFont(kFontPoints, dpi, true);
  for (const HWND control : {frameList_, figures_, repairButton_, status_})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  for (const HWND button : showButtons_)
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  for (PaintedPane* pane : {band_.get(), overview_.get(), detail_.get(), eye_.get()})
    pane->SetFont(font_, dpi);
  if (oldFont != nullptr) DeleteObject(oldFont);
  if (oldBold != nullptr) DeleteObject(oldBold);
}

// The verdict's rows from the top of `area`: each line on its ground, the
// hint's name and place in bold, its sentence wrapped beside them, room
// for the Show button at the right. Drawn only when `draw`; returns the
// height they take, and where each row begins in `rowTops`.
double SignalViewWindow::PaintBand(drawing::Canvas& canvas, drawing::Rect area, bool draw,
                                   std::vector<int>* rowTops) {
  const std::string family = FamilyOf(font_);
  const double pixels = kFontPoints * static_cast<double>(dpi_) / 72.0;
  const double pad = Scaled(kBandPad);
  const double buttonRoom = Scaled(kShowWidth) + 4 * pad;
  double y = area.top;
  for (const VerdictLine& line : verdict_) {
    const double right = area.left + area.width - (line.startS >= 0 ? buttonRoom : pad);
    canvas.SetFont(family, pixels, true);
    const std::string lead = line.name.empty() ? line.text : line.name + " (" + line.where + "): ";
    const double leadWidth = std::min(canvas.TextWidth(lead), (right - area.left) / 2);
    drawing::Rect leadBox{area.left + pad, y + pad, line.name.empty() ? right - area.left - pad : leadWidth, 0};
    leadBox.height = canvas.MeasureTextIn({leadBox.left, leadBox.top, leadBox.width, 1e6}, lead, kWrapped).height;
    drawing::Rect sentence{leadBox.left + leadBox.width, y + pad, right - leadBox.left - leadBox.width, 0};
    if (!line.name.empty()) {
      canvas.SetFont(family, pixels, false);
      sentence.height =
          canvas.MeasureTextIn({sentence.left, sentence.top, sentence.width, 1e6}, line.text, kWrapped).height;
    }
    const double rowHeight = std::max({leadBox.height, sentence.height,
                                       static_cast<double>(Scaled(kShowHeight))}) + 2 * pad;
    if (rowTops != nullptr) rowTops->push_back(static_cast<int>(y));
    if (draw) {
      canvas.FillRect({area.left, y, area.width, rowHeight}, line.name.empty() ? kCalmGround : kHintGround);
      canvas.SetPen(kBandText, 1);
      canvas.SetFont(family, pixels, true);
      canvas.DrawTextIn({leadBox.left, leadBox.top, leadBox.width, rowHeight}, lead, kWrapped);
      if (!line.name.empty()) {
        canvas.SetFont(family, pixels, false);
        canvas.DrawTextIn({sentence.left, sentence.top, sentence.width, rowHeight}, line.text, kWrapped);
      }
    }
    y += rowHeight + Scaled(2);
  }
  return y - area.top;
}

int SignalViewWindow::BandHeight(int width) {
  bandRows_.clear();
  if (verdict_.empty()) return 0;
  const HDC screen = GetDC(frame_);
  const HDC measuring = CreateCompatibleDC(screen);
  ReleaseDC(frame_, screen);
  const HGDIOBJ old = SelectObject(measuring, font_);
  double height = 0;
  {
    drawing::GdiCanvas canvas(measuring, static_cast<int>(dpi_));
    height = PaintBand(canvas, {0, 0, static_cast<double>(width), 0}, false, &bandRows_);
  }
  SelectObject(measuring, old);
  DeleteDC(measuring);
  return static_cast<int>(std::ceil(height));
}

void SignalViewWindow::LayOut() {
  RECT client;
  GetClientRect(frame_, &client);
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT status;
  GetWindowRect(status_, &status);
  const int width = client.right;
  const int bottom = std::max(0, static_cast<int>(client.bottom - (status.bottom - status.top)));
  const int parts[] = {width * 2 / 5, -1};
  SendMessageW(status_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
  const int gap = Scaled(kGap);
  const int band = BandHeight(width);
  MoveWindow(band_->Handle(), 0, 0, width, band, TRUE);
  // The Show buttons at the right of their rows.
  for (std::size_t k = 0, row = 0; k < verdict_.size(); ++k) {
    if (verdict_[k].startS < 0) continue;
    MoveWindow(showButtons_[row++], width - Scaled(kShowWidth) - Scaled(kBandPad),
               bandRows_[k] + Scaled(kBandPad), Scaled(kShowWidth), Scaled(kShowHeight), TRUE);
  }
  const int listsTop = std::max(band, bottom - Scaled(kListsHeight));
  const int overviewTop = band + (band > 0 ? gap : 0);
  const int overviewHeight = std::min(Scaled(kOverviewHeight), std::max(0, listsTop - overviewTop));
  const int detailTop = overviewTop + overviewHeight + gap;
  const int detailHeight = std::max(0, listsTop - gap - detailTop);
  const int eyeWidth = std::min(Scaled(kEyeWidth), width / 2);
  MoveWindow(overview_->Handle(), 0, overviewTop, width, overviewHeight, TRUE);
  MoveWindow(detail_->Handle(), 0, detailTop, width - eyeWidth - gap, detailHeight, TRUE);
  MoveWindow(eye_->Handle(), width - eyeWidth, detailTop, eyeWidth, detailHeight, TRUE);
  const int listWidth = width * 560 / 1200;
  MoveWindow(frameList_, 0, listsTop, listWidth, bottom - listsTop, TRUE);
  // The figures with the Repair button under them at the right.
  const int repairTop = std::max(listsTop, bottom - Scaled(kRepairHeight) - Scaled(2));
  MoveWindow(figures_, listWidth + gap, listsTop, width - listWidth - gap,
             std::max(0, repairTop - Scaled(2) - listsTop), TRUE);
  MoveWindow(repairButton_, width - Scaled(kRepairWidth) - Scaled(2), repairTop, Scaled(kRepairWidth),
             Scaled(kRepairHeight), TRUE);
}

void SignalViewWindow::SetStatus(const std::wstring& text, int part) {
  SendMessageW(status_, SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.c_str()));
}

void SignalViewWindow::ChooseFile(bool raw) {
  std::vector<wchar_t> name(32768, L'\0');  // the longest path the system takes
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = frame_;
  dialog.lpstrFilter = raw ? L"Raw samples (*.raw, *.wav, *.bin)\0*.raw;*.wav;*.bin\0All files\0*.*\0"
                           : L"WAV files (*.wav)\0*.wav\0All files\0*.*\0";
  dialog.lpstrTitle = raw ? L"Open raw samples" : L"Open recording";
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 OFN_NOCHANGEDIR;
  if (GetOpenFileNameW(&dialog)) OpenRecording(name.data(), raw);
}

void SignalViewWindow::OpenRecording(const std::wstring& path, bool raw) {
  EnableWindow(repairButton_, FALSE);
  recordingName_ = FileNameOf(path);
  recordingPath_ = path;
  SetStatus(L"Reading " + recordingName_ + L" ...");
  const HWND frame = frame_;
  reader_.Start(FromUtf16(path), raw, [frame] { PostMessageW(frame, kReaderChanged, 0, 0); });
}

void SignalViewWindow::ReaderChanged() {
  if (!reader_.reading()) return;
  if (std::unique_ptr<ReadRecording> read = reader_.TakeFinished()) {
    Finish(std::move(*read));
    return;
  }
  SetStatus(L"Reading " + recordingName_ + L" ... " +
            std::to_wstring(static_cast<int>(reader_.progress() * 100)) + L" %");
}

void SignalViewWindow::Finish(ReadRecording read) {
  if (!read.analysis) {
    SetStatus(Wide(read.message));
    return;
  }
  shown_.Take(std::move(read));
  overviewPicture_.Clear();
  SetWindowTextW(frame_, (L"SignalView - " + recordingName_).c_str());
  Remember(recordingPath_, shown_.source().raw());
  SetStatus(recordingName_ + L": " + std::to_wstring(shown_.analysis()->frames.size()) + L" frames");
  FillLists();
  LayOut();
  EnableWindow(repairButton_, TRUE);
  Moved(true, true);
}

void SignalViewWindow::FillRecentMenu() {
  while (GetMenuItemCount(recentMenu_) > 0) DeleteMenu(recentMenu_, 0, MF_BYPOSITION);
  recent_ = StoredRecent();
  for (std::size_t k = 0; k < recent_.size(); ++k) {
    AppendMenuW(recentMenu_, MF_STRING, kRecentFirst + k, ToUtf16(RecentText(recent_[k])).c_str());
  }
  // The submenu's own entry, in the File menu, is grey while it is empty.
  const HMENU file = GetSubMenu(GetMenu(frame_), 0);
  EnableMenuItem(file, 2, MF_BYPOSITION | (recent_.empty() ? MF_GRAYED : MF_ENABLED));
}

void SignalViewWindow::Remember(const std::wstring& path, bool raw) {
  std::vector<wchar_t> full(32768, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  const std::wstring absolute = length > 0 && length < full.size() ? full.data() : path;
  StoreRecent(WithOpened(StoredRecent(), {FromUtf16(absolute), raw}));
  FillRecentMenu();
}

void SignalViewWindow::Repair() {
  if (!shown_.open()) return;
  const HWND frame = frame_;
  repair_ = std::make_unique<RepairDialog>(
      frame_, dpi_, recordingPath_, shown_.source().raw(), shown_.source().samples(),
      BasisOf(*shown_.analysis()), shown_.diagnostics(),
      [this](const std::wstring& path) { OpenBeside(path); },
      [frame] { PostMessageW(frame, kRepairClosed, 0, 0); });
}

void SignalViewWindow::OpenBeside(const std::wstring& path) {
  beside_.push_back(std::make_unique<SignalViewWindow>(instance_, false, this));
  SignalViewWindow& repaired = *beside_.back();
  repaired.Show(SW_SHOWNORMAL);
  repaired.OpenRecording(path, false);
}

void SignalViewWindow::FillLists() {
  const std::vector<Frame>& frames = shown_.analysis()->frames;
  choosing_ = true;
  SendMessageW(frameList_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(frameList_, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const std::array<std::string, 6> row = FrameRow(frames, k);
    for (std::size_t column = 0; column < row.size(); ++column) {
      std::wstring text = Wide(row[column]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(k);
      item.iSubItem = static_cast<int>(column);
      item.pszText = text.data();
      SendMessageW(frameList_, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, k,
                   reinterpret_cast<LPARAM>(&item));
    }
  }
  // Each column as wide as its widest text or its head, whichever is wider.
  for (std::size_t column = 0; column < kFrameColumns.size(); ++column) {
    SendMessageW(frameList_, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
    const LRESULT text = SendMessageW(frameList_, LVM_GETCOLUMNWIDTH, column, 0);
    SendMessageW(frameList_, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE_USEHEADER);
    const LRESULT head = SendMessageW(frameList_, LVM_GETCOLUMNWIDTH, column, 0);
    SendMessageW(frameList_, LVM_SETCOLUMNWIDTH, column, std::max(text, head));
  }
  SendMessageW(frameList_, WM_SETREDRAW, TRUE, 0);
  choosing_ = false;

  const Diagnostics& diagnostics = shown_.diagnostics();
  std::wstring figures;
  for (const FigureSection& section : FigureSections(diagnostics, frames.size())) {
    if (!figures.empty()) figures += L"\r\n";
    figures += Wide(section.heading) + L"\r\n";
    for (const std::string& line : section.lines) figures += L"    " + Wide(line) + L"\r\n";
  }
  SetWindowTextW(figures_, figures.c_str());

  verdict_ = VerdictLines(diagnostics, frames);
  for (const HWND button : showButtons_) DestroyWindow(button);
  showButtons_.clear();
  for (std::size_t k = 0; k < verdict_.size(); ++k) {
    if (verdict_[k].startS < 0) continue;
    const HWND button = CreateChild(band_->Handle(), 0, L"BUTTON", L"", WS_TABSTOP | BS_PUSHBUTTON,
                                    kShowHintFirst + static_cast<int>(k));
    SetWindowTextW(button, L"Show");
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    showButtons_.push_back(button);
  }
  band_->Invalidate();
}

void SignalViewWindow::Moved(bool moved, bool chosen) {
  if (!moved) return;
  for (PaintedPane* pane : {overview_.get(), detail_.get(), eye_.get()}) pane->Invalidate();
  if (!chosen || shown_.chosenFrame() < 0) return;
  choosing_ = true;
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(frameList_, LVM_SETITEMSTATE, static_cast<WPARAM>(shown_.chosenFrame()),
               reinterpret_cast<LPARAM>(&item));
  SendMessageW(frameList_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(shown_.chosenFrame()), FALSE);
  choosing_ = false;
}

// A click or a drag in the overview moves the detail stretch there.
void SignalViewWindow::OverviewMouse(const PaintedPane::Mouse& mouse) {
  if (!shown_.open()) return;
  if (mouse.message != WM_LBUTTONDOWN && !(mouse.message == WM_MOUSEMOVE && mouse.leftDown)) return;
  const drawing::PixelRect plot = OverviewPlotArea(overview_->Area());
  Moved(shown_.CentreOn(SampleAtX(plot, WholeRecording(shown_.analysis()->sampleCount), mouse.x)),
        false);
}

// The wheel zooms about the pointer, a drag pans, and what lies under the
// pointer goes to the status line; over a lane's name, what the lane shows
// (the Linux window's tooltip).
void SignalViewWindow::DetailMouse(const PaintedPane::Mouse& mouse) {
  if (!shown_.open()) return;
  const drawing::PixelRect plot = DetailPlotArea(detail_->Area());
  switch (mouse.message) {
    case WM_LBUTTONDOWN:
      dragX_ = mouse.x;
      dragStart_ = shown_.view();
      break;
    case WM_MOUSEMOVE:
      if (mouse.leftDown) {
        Moved(shown_.DragFrom(dragStart_, dragX_ - mouse.x, plot.width), false);
      } else {
        // Over a lane's name, what the lane shows; over the lanes, what
        // lies under the pointer.
        Lane lane;
        const bool named = mouse.x < kLaneLabelWidth && LaneAt(plot, mouse.y, &lane);
        SetStatus(ToUtf16(named ? LaneExplanation(lane)
                                : DetailReadout(detail_->Area(), shown_.viewed(), mouse.x, mouse.y)),
                  1);
      }
      break;
    case WM_MOUSEWHEEL:
      Moved(shown_.ZoomAbout(SampleAtX(plot, shown_.view(), mouse.x), mouse.notches), false);
      break;
    case WM_MOUSELEAVE:
      SetStatus(L"", 1);
      break;
    default:
      break;
  }
}

void SignalViewWindow::OnCommand(int id) {
  const int commands = static_cast<int>(ViewCommands().size());
  if (id == kOpenId || id == kOpenRawId) {
    ChooseFile(id == kOpenRawId);
  } else if (id == kExitId) {
    PostMessageW(frame_, WM_CLOSE, 0, 0);
  } else if (id == kRepairId) {
    Repair();
  } else if (id >= kRecentFirst && id < kRecentFirst + static_cast<int>(recent_.size())) {
    const RecentRecording entry = recent_[static_cast<std::size_t>(id - kRecentFirst)];
    OpenRecording(ToUtf16(entry.path), entry.raw);
  } else if (id >= kViewCommandFirst && id < kViewCommandFirst + commands) {
    const ViewCommand command = ViewCommands()[static_cast<std::size_t>(id - kViewCommandFirst)].command;
    Moved(shown_.Do(command),
          command == ViewCommand::kNextFrame || command == ViewCommand::kPreviousFrame);
  } else if (id >= kShowHintFirst && id < kShowHintFirst + static_cast<int>(verdict_.size())) {
    Moved(shown_.ShowHint(id - kShowHintFirst), false);
  }
}

void SignalViewWindow::Dropped(HDROP drop) {
  // The name is taken and the drop let go of before the recording is read.
  const std::wstring name = FirstDropped(drop);
  DragFinish(drop);
  if (!name.empty()) OpenRecording(name, raw_);
}

LRESULT SignalViewWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != kFrameListId) return 0;
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if (!choosing_ && (change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) &&
        !(change.uOldState & LVIS_SELECTED)) {
      Moved(shown_.ShowFrame(change.iItem), false);
    }
    return 0;
  }
  if (header.code == NM_CUSTOMDRAW) {
    // A doubtful frame's trust in its own colour.
    auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
    switch (draw.nmcd.dwDrawStage) {
      case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const std::size_t row = draw.nmcd.dwItemSpec;
        const bool doubtful = shown_.open() && row < shown_.analysis()->frames.size() &&
                              !shown_.analysis()->frames[row].confident;
        draw.clrText = doubtful && draw.iSubItem == static_cast<int>(kTrustColumn)
                           ? kDoubtful
                           : GetSysColor(COLOR_WINDOWTEXT);
        return CDRF_DODEFAULT;
      }
      default: return CDRF_DODEFAULT;
    }
  }
  return 0;
}

LRESULT CALLBACK SignalViewWindow::FrameProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* const create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* const self = reinterpret_cast<SignalViewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->frame_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK SignalViewWindow::ChildProcedure(HWND child, UINT message, WPARAM wParam,
                                                  LPARAM lParam, UINT_PTR /*subclass*/,
                                                  DWORD_PTR window) {
  if (message == WM_DROPFILES) {
    reinterpret_cast<SignalViewWindow*>(window)->Dropped(reinterpret_cast<HDROP>(wParam));
    return 0;
  }
  return DefSubclassProc(child, message, wParam, lParam);
}

LRESULT SignalViewWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_DROPFILES:
      Dropped(reinterpret_cast<HDROP>(wParam));
      return 0;
    case kReaderChanged:
      ReaderChanged();
      return 0;
    case WM_DPICHANGED: {
      SetDpi(LOWORD(wParam));
      TakeSuggestedPlace(frame_, lParam);
      LayOut();
      return 0;
    }
    case kRepairClosed:
      repair_.reset();
      return 0;
    case kBesideClosed:
      beside_.erase(std::remove_if(beside_.begin(), beside_.end(),
                                   [lParam](const std::unique_ptr<SignalViewWindow>& window) {
                                     return reinterpret_cast<LPARAM>(window.get()) == lParam;
                                   }),
                    beside_.end());
      return 0;
    case WM_CLOSE:
      reader_.Stop();
      repair_.reset();
      if (openedBy_ != nullptr) {
        // The window that opened this one lets it go.
        ShowWindow(frame_, SW_HIDE);
        PostMessageW(openedBy_->frame_, kBesideClosed, 0, reinterpret_cast<LPARAM>(this));
        return 0;
      }
      DestroyWindow(frame_);
      return 0;
    case WM_DESTROY:
      if (openedBy_ == nullptr) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(frame_, message, wParam, lParam);
  }
}
