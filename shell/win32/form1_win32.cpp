#include "shell/win32/form1_win32.h"

#include <commctrl.h>
#include <ole2.h>
#include <richedit.h>
#include <shellapi.h>

#include <utility>

#include "common/monitor_dpi_win32.h"
#include "shell/core/form1_handlers.h"
#include "shell/core/form1_layout.h"
#include "shell/core/wide_text.h"
#include "shell/win32/resource_ids.h"

namespace {

constexpr wchar_t kClassName[] = L"BrannockForm1";
constexpr COLORREF kBackground = RGB(0xE0, 0xE0, 0xE0);

// The process is aware of each monitor's dots per inch (its manifest says
// so): the layout's pixels at 96 dots per inch are scaled to the window's.
constexpr int kLayoutDpi = 96;

// A fixed single border: a caption with the system menu, nothing to size
// the window with, no minimise or maximise box.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kBoxStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;
// Both boxes take file drops; the window, not the box, handles them.
constexpr DWORD kBoxExStyle = WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES;

// A length of the layout at `dpi`. Each edge of a box is scaled on its
// own, so that boxes that meet or overlap at 96 dpi still do.
int Scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), kLayoutDpi); }

// Courier New at a size in hundredths of a point, at `dpi`.
HFONT BoxFont(int hundredths, UINT dpi) {
  const int height = -MulDiv(hundredths, static_cast<int>(dpi), 7200);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FIXED_PITCH | FF_MODERN, L"Courier New");
}

// Msftedit's RichEdit, or RichEdit 2.0 on a system without it; the
// system's own, never a file of that name in the working folder.
const wchar_t* RichEditClass() {
  if (LoadLibraryExW(L"Msftedit.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32) != nullptr) {
    return MSFTEDIT_CLASS;
  }
  LoadLibraryExW(L"Riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return RICHEDIT_CLASSW;
}

void RegisterFormClass(HINSTANCE instance, HBRUSH background, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_BRANNOCK),
                                                    IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), LR_SHARED));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_BRANNOCK),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

HMENU FormMenu() {
  const HMENU mnuFile = CreatePopupMenu();
  AppendMenuW(mnuFile, MF_STRING, Form1::kMenuFileOpenId, L"Open");
  AppendMenuW(mnuFile, MF_STRING, Form1::kMenuFileExitId, L"Exit");
  const HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(mnuFile), L"File");
  return bar;
}

HWND CreateForm(HINSTANCE instance, HBRUSH background, WNDPROC procedure) {
  // The edit control of Common Controls 6, which the manifest asks for.
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterFormClass(instance, background, procedure);
  // Made on the primary monitor, whose dpi the layout then takes.
  return CreateWindowExW(0, kClassName, L" Tarnwick", kFormStyle, 0, 0, 0, 0, nullptr, FormMenu(),
                         instance, nullptr);
}

// Gives the window a client area of `width` x `height`, starting from
// `frame`, a first guess at the window's place and size: the border and
// the menu bar take what they take at the window's dpi (the menu bar more
// than one row, say), and the window grows by what the client area misses.
void FitClientArea(HWND form, const RECT& frame, int width, int height) {
  SetWindowPos(form, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(form, &client);
  SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left + width - client.right,
               frame.bottom - frame.top + height - client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves the window to the centre of the primary monitor's work area.
void Centre(HWND form) {
  RECT window;
  GetWindowRect(form, &window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  SetWindowPos(form, nullptr,
               work.left + (work.right - work.left - (window.right - window.left)) / 2,
               work.top + (work.bottom - work.top - (window.bottom - window.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceBox(HWND box, const form1_layout::Box& layout, UINT dpi) {
  const int left = Scaled(layout.left, dpi);
  const int top = Scaled(layout.top, dpi);
  MoveWindow(box, left, top, Scaled(layout.left + layout.width, dpi) - left,
             Scaled(layout.top + layout.height, dpi) - top, TRUE);
}

// A box without place and font yet; Form1::LayOut gives it both.
HWND CreateBox(HWND form, const wchar_t* className, int id) {
  return CreateWindowExW(kBoxExStyle, className, L"", kBoxStyle, 0, 0, 0, 0, form,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE)),
                         nullptr);
}

HWND CreateRichTextBox1(HWND form) {
  const HWND box = CreateBox(form, RichEditClass(), Form1::kRichTextBox1Id);
  SendMessageW(box, EM_SETBKGNDCOLOR, 0, kBackground);
  SendMessageW(box, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  // RichEdit would take dropped text and files itself, as an OLE drop
  // target; without one, a drop reaches the box as WM_DROPFILES.
  RevokeDragDrop(box);
  return box;
}

HWND CreateText2(HWND form) {
  const HWND box = CreateBox(form, L"EDIT", Form1::kText2Id);
  SendMessageW(box, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
  return box;
}

std::vector<std::u16string> DroppedNames(HDROP drop) {
  std::vector<std::u16string> names;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
    names.push_back(FromWide(name));
  }
  return names;
}

}  // namespace

Form1::Form1(HINSTANCE instance, OpenDialog& commonDialog1, std::vector<std::string> programFolders)
    : instance_(instance),
      background_(CreateSolidBrush(kBackground)),
      form_(CreateForm(instance, background_, WindowProcedure)),
      richTextBox1Window_(CreateRichTextBox1(form_)),
      text2Window_(CreateText2(form_)),
      richTextBox1_(richTextBox1Window_),
      text2_(text2Window_),
      commonDialog1_(commonDialog1),
      context_(*this, std::move(programFolders)) {
  SetWindowLongPtrW(form_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  for (const HWND box : {richTextBox1Window_, text2Window_}) {
    SetWindowSubclass(box, BoxProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  const UINT dpi = DpiOf(form_);
  RECT frame{0, 0, Scaled(form1_layout::kClientWidth, dpi),
             Scaled(form1_layout::kClientHeight, dpi)};
  AdjustWindowRectEx(&frame, kFormStyle, TRUE, 0);
  LayOut(dpi, frame);
  Centre(form_);
  Form1_Load(context_);
}

Form1::~Form1() {
  if (IsWindow(form_)) DestroyWindow(form_);
  // The class goes with its window, so that no later window's class holds
  // the brush that goes now.
  UnregisterClassW(kClassName, instance_);
  DeleteObject(resultFont_);
  DeleteObject(logFont_);
  DeleteObject(background_);
}

void Form1::LayOut(UINT dpi, const RECT& frame) {
  FitClientArea(form_, frame, Scaled(form1_layout::kClientWidth, dpi),
                Scaled(form1_layout::kClientHeight, dpi));
  PlaceBox(richTextBox1Window_, form1_layout::kRichTextBox1, dpi);
  PlaceBox(text2Window_, form1_layout::kText2, dpi);
  // The new fonts are in the boxes before the old ones go.
  const HFONT oldLogFont = logFont_;
  const HFONT oldResultFont = resultFont_;
  logFont_ = BoxFont(900, dpi);
  resultFont_ = BoxFont(825, dpi);
  SendMessageW(richTextBox1Window_, WM_SETFONT, reinterpret_cast<WPARAM>(logFont_), TRUE);
  SendMessageW(text2Window_, WM_SETFONT, reinterpret_cast<WPARAM>(resultFont_), TRUE);
  if (oldLogFont != nullptr) DeleteObject(oldLogFont);
  if (oldResultFont != nullptr) DeleteObject(oldResultFont);
}

void Form1::Show(int showCommand) {
  ShowWindow(form_, showCommand);
  UpdateWindow(form_);
  SetFocus(richTextBox1Window_);
}

void Form1::CommandLine(const std::vector<std::u16string>& recordings) {
  Form1_CommandLine(context_, recordings);
}

int Form1::RunMessageLoop() {
  MSG message;
  while (!ended_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

void Form1::HandleWindowEvents(std::chrono::milliseconds slice) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(slice.count());
  for (;;) {
    MSG message;
    while (!ended_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
        return;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const ULONGLONG now = GetTickCount64();
    if (ended_ || now >= deadline) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

void Form1::Exit() { End(); }

void Form1::End() {
  ended_ = true;
  DestroyWindow(form_);
}

LRESULT CALLBACK Form1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* const form = reinterpret_cast<Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->OnMessage(message, wParam, lParam);
}

LRESULT Form1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam == 0 && LOWORD(wParam) == kMenuFileOpenId) {
        MenuFileOpen_Click(context_);
        return 0;
      }
      if (lParam == 0 && LOWORD(wParam) == kMenuFileExitId) {
        MenuFileExit_Click(context_);
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, kBackground);
      return reinterpret_cast<LRESULT>(background_);
    }
    case WM_DPICHANGED:
      // Moved to a monitor of another dpi, or that monitor's dpi changed:
      // the system suggests the window's new place and size.
      LayOut(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      Form1_Unload(context_);
      End();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(form_, message, wParam, lParam);
}

LRESULT CALLBACK Form1::BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR /*subclass*/, DWORD_PTR form) {
  if (message == WM_DROPFILES) {
    reinterpret_cast<Form1*>(form)->Dropped(box, reinterpret_cast<HDROP>(wParam));
    return 0;
  }
  // Both boxes are multi-line and would take a Tab as text: Tab and
  // Shift+Tab move the focus to the other box, as the window's tab order
  // has it (Ctrl+Tab still types one). The key's character is not typed.
  const bool plainTab = wParam == (message == WM_KEYDOWN ? VK_TAB : L'\t') &&
                        (GetKeyState(VK_CONTROL) & 0x8000) == 0;
  if ((message == WM_KEYDOWN || message == WM_CHAR) && plainTab) {
    if (message == WM_KEYDOWN) reinterpret_cast<Form1*>(form)->MoveFocusFrom(box);
    return 0;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

void Form1::MoveFocusFrom(HWND box) {
  SetFocus(box == richTextBox1Window_ ? text2Window_ : richTextBox1Window_);
}

void Form1::Dropped(HWND box, HDROP drop) {
  // The names are taken and the drop let go of before the handler runs,
  // which may be a whole decoding run.
  const std::vector<std::u16string> names = DroppedNames(drop);
  DragFinish(drop);
  if (box == richTextBox1Window_) {
    RichTextBox1_OLEDragDrop(context_, names);
  } else {
    Text2_OLEDragDrop(context_, names);
  }
}
