// Brannock's Win32 window, created for real and driven as the system
// drives it: its layout, the start-up lines and their colours, AddText
// beside the user's selection, drops, the Open command, choices and the
// window's end during a run, whole runs with the real Demodulator and
// decoder and a stand-in for SoX, and recordings that are working files.

#include <gtest/gtest.h>
#include <richedit.h>
#include <winver.h>

#include <string>
#include <vector>

#include "shell/core/add_text.h"
#include "shell/core/display_line.h"
#include "shell/core/wide_text.h"
#include "shell/win32/open_dialog_win32.h"
#include "tests/shell/win32/window_test_support.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Lines = std::vector<std::string>;

const char16_t kFilter[] = u"WAV Files (WAV Files (*.wav)|*.wav|All Files (*.*)|*.*";

const Lines kStartUpLines = {"black: Tarnwick Rel. Jun 16, 2008", "black: " + std::string(64, '='),
                             "", ""};

// The window at one screen density: the layout's 96 dpi pixels scaled, each
// edge on its own, and the fonts' heights in pixels (9 and 8.25 points).
struct Density {
  UINT dpi;
  SIZE client;
  RECT log;
  RECT results;
  LONG logFontPixels;
  LONG resultFontPixels;
};

const Density kDensities[] = {
    {96, {672, 268}, {0, 0, 673, 81}, {0, 80, 673, 265}, 12, 11},
    {144, {1008, 402}, {0, 0, 1010, 122}, {0, 120, 1010, 398}, 18, 17},
    {192, {1344, 536}, {0, 0, 1346, 162}, {0, 160, 1346, 530}, 24, 22},
};

// The density that the test's Wine prefix is set to: WINDOW_TEST_DPI, 96
// unless given.
const Density& PrefixDensity() {
  wchar_t value[8] = {};
  GetEnvironmentVariableW(L"WINDOW_TEST_DPI", value, 8);
  const UINT dpi = value[0] == 0 ? 96 : static_cast<UINT>(wcstoul(value, nullptr, 10));
  for (const Density& density : kDensities) {
    if (density.dpi == dpi) return density;
  }
  ADD_FAILURE() << "no layout known at " << dpi << " dpi";
  return kDensities[0];
}

// The log of a run in which no program could be started.
Lines RunWithoutPrograms(const std::wstring& recording) {
  return {"blue: open " + Utf8(recording),
          "blue: sox is processing ... please wait",
          "red: error open file...",
          "blue: ready ...",
          "blue: demodulator is processing ...",
          "red: error open file...",
          "blue: ready ...",
          "blue: decoder_demo is processing ...",
          "red: error open file...",
          "blue: ready ...",
          "red: error open file...",  // no beacon.txt
          ""};
}

RECT ChildRect(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64];
  return std::wstring(name, GetClassNameW(window, name, 64));
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

COLORREF BrushColour(HBRUSH brush) {
  LOGBRUSH description{};
  GetObjectW(brush, sizeof description, &description);
  return description.lbColor;
}

std::wstring MenuText(HMENU menu, int position) {
  wchar_t text[64];
  return std::wstring(text, GetMenuStringW(menu, position, text, 64, MF_BYPOSITION));
}

CHARRANGE Selection(HWND log) {
  CHARRANGE range{};
  SendMessageW(log, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

void Select(HWND log, LONG first, LONG last) {
  CHARRANGE range{first, last};
  SendMessageW(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<LONG> Edges(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// The window's client area, the boxes' places and the fonts' heights are
// those of `density`; the log's rows are as far apart as its font needs.
void ExpectLaidOutAt(const TestWindow& window, const Density& density) {
  const std::string what = " at " + std::to_string(density.dpi) + " dpi";
  RECT client;
  GetClientRect(window.form.Handle(), &client);
  EXPECT_EQ(client.right, density.client.cx) << what;
  EXPECT_EQ(client.bottom, density.client.cy) << what;
  EXPECT_EQ(Edges(ChildRect(window.log())), Edges(density.log)) << what;
  EXPECT_EQ(Edges(ChildRect(window.results())), Edges(density.results)) << what;
  // The result box's font as the system made it: its characters' height,
  // without the leading above them.
  const HDC dc = GetDC(window.results());
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window.results(), WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(window.results(), dc);
  EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, density.resultFontPixels) << what;
  // The second line begins behind the title and its line break.
  POINTL first{};
  POINTL second{};
  SendMessageW(window.log(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
  SendMessageW(window.log(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&second), 27);
  const LONG rowHeight = second.y - first.y;
  EXPECT_GE(rowHeight, density.logFontPixels) << what;
  EXPECT_LT(rowHeight, density.logFontPixels * 3 / 2) << what;
}

// Checked on a second window, after an earlier one has come and gone with
// its brush.
TEST(Form1Window, IsLaidOutAsTheFixedWindow) {
  { TestWindow earlier; }
  TestWindow window;
  const HWND form = window.form.Handle();
  wchar_t caption[32];
  EXPECT_EQ(std::wstring(caption, GetWindowTextW(form, caption, 32)), L" Tarnwick");
  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(GetDpiForWindow(form), PrefixDensity().dpi);

  RECT frame;
  GetWindowRect(form, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTOPRIMARY), &monitor);
  EXPECT_NEAR(frame.left + frame.right, monitor.rcWork.left + monitor.rcWork.right, 1);
  EXPECT_NEAR(frame.top + frame.bottom, monitor.rcWork.top + monitor.rcWork.bottom, 1);
  EXPECT_EQ(BrushColour(reinterpret_cast<HBRUSH>(GetClassLongPtrW(form, GCLP_HBRBACKGROUND))),
            RGB(0xE0, 0xE0, 0xE0));
  EXPECT_NE(GetClassLongPtrW(form, GCLP_HICON), 0);

  const HMENU bar = GetMenu(form);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(MenuText(bar, 0), L"File");
  const HMENU file = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(file), 2);
  EXPECT_EQ(MenuText(file, 0), L"Open");
  EXPECT_EQ(MenuText(file, 1), L"Exit");
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(Form1::kMenuFileOpenId));
  EXPECT_EQ(GetMenuItemID(file, 1), static_cast<UINT>(Form1::kMenuFileExitId));
}

TEST(Form1Window, BoxesHaveTheirPlacesFontsAndColours) {
  TestWindow window;
  const HWND log = window.log();
  const HWND results = window.results();
  EXPECT_EQ(_wcsicmp(ClassName(log).c_str(), L"RichEdit50W"), 0) << Utf8(ClassName(log));
  EXPECT_EQ(ClassName(results), L"Edit");
  ExpectLaidOutAt(window, PrefixDensity());
  EXPECT_EQ(GetWindowLongPtrW(results, GWL_STYLE) & (ES_MULTILINE | WS_VSCROLL),
            ES_MULTILINE | WS_VSCROLL);
  for (const HWND box : {log, results}) {
    EXPECT_NE(GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  }

  CHARFORMAT2W logFormat{};
  logFormat.cbSize = sizeof logFormat;
  SendMessageW(log, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&logFormat));
  EXPECT_EQ(std::wstring(logFormat.szFaceName), L"Courier New");
  EXPECT_EQ(logFormat.yHeight, 180);  // 9 points, in twips, at every density
  EXPECT_EQ(logFormat.dwEffects & CFE_BOLD, 0u);
  const LOGFONTW resultFont = FontOf(results);
  EXPECT_EQ(std::wstring(resultFont.lfFaceName), L"Courier New");
  EXPECT_EQ(resultFont.lfWeight, FW_NORMAL);

  // Setting the background gives the one it replaces.
  EXPECT_EQ(SendMessageW(log, EM_SETBKGNDCOLOR, 0, RGB(0xE0, 0xE0, 0xE0)), RGB(0xE0, 0xE0, 0xE0));
  const HDC dc = CreateCompatibleDC(nullptr);
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(window.form.Handle(), WM_CTLCOLOREDIT,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(results)));
  EXPECT_EQ(BrushColour(brush), RGB(0xE0, 0xE0, 0xE0));
  EXPECT_EQ(GetBkColor(dc), RGB(0xE0, 0xE0, 0xE0));
  DeleteDC(dc);
}

// Brannock.exe's icon: 48, 32 and 16 pixels, each in 256 and in 16 colours.
TEST(Form1Window, IconHasEveryImage) {
  const HMODULE program = LoadLibraryExW((ProgramFolder() + L"\\Brannock.exe").c_str(), nullptr,
                                         LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  const HRSRC found =
      FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(found, nullptr);
  const auto* const group = static_cast<const BYTE*>(LockResource(LoadResource(program, found)));
  const int count = group[4] | group[5] << 8;
  std::vector<std::vector<int>> images;
  for (int i = 0; i < count; ++i) {
    const BYTE* const entry = group + 6 + 14 * i;  // width, height, colours, -, planes, bits...
    images.push_back({entry[0], entry[1], entry[6] | entry[7] << 8});
  }
  EXPECT_EQ(images,
            (std::vector<std::vector<int>>{
                {48, 48, 8}, {48, 48, 4}, {32, 32, 8}, {32, 32, 4}, {16, 16, 8}, {16, 16, 4}}));
  FreeLibrary(program);
}

std::wstring VersionText(const std::vector<BYTE>& information, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(information.data(), path.c_str(), &value, &length)) return L"(none)";
  return std::wstring(static_cast<const wchar_t*>(value), length > 0 ? length - 1 : 0);
}

std::string ManifestOf(const std::wstring& program) {
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return {};
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  std::string manifest;
  if (found != nullptr) {
    manifest.assign(static_cast<const char*>(LockResource(LoadResource(module, found))),
                    SizeofResource(module, found));
  }
  FreeLibrary(module);
  return manifest;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Each program names the product, its version and itself, and carries a
// manifest the system accepts; the window program alone depends on Common
// Controls 6, and nothing depends on any other side-by-side assembly.
TEST(ProgramResources, VersionInformationAndManifest) {
  for (const std::wstring name : {L"Brannock", L"Demodulator", L"decoder_demo"}) {
    const std::wstring program = ProgramFolder() + L"\\" + name + L".exe";
    const std::string what = Utf8(name);
    std::vector<BYTE> information(GetFileVersionInfoSizeW(program.c_str(), nullptr));
    ASSERT_FALSE(information.empty()) << what;
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(information.size()),
                                    information.data()));
    EXPECT_EQ(VersionText(information, L"ProductName"), L"Beacon decoder") << what;
    EXPECT_EQ(VersionText(information, L"ProductVersion"), WIDE_PROJECT_VERSION) << what;
    EXPECT_EQ(VersionText(information, L"FileVersion"), WIDE_PROJECT_VERSION) << what;
    EXPECT_EQ(VersionText(information, L"FileDescription").rfind(name + L": ", 0), 0u) << what;
    EXPECT_EQ(VersionText(information, L"OriginalFilename"), name + L".exe") << what;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(information.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS) << what;
    EXPECT_EQ(std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                  std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                  std::to_wstring(HIWORD(fixed->dwFileVersionLS)),
              WIDE_PROJECT_VERSION)
        << what;

    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = program.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE activation = CreateActCtxW(&context);
    EXPECT_NE(activation, INVALID_HANDLE_VALUE) << what << ": manifest refused";
    if (activation != INVALID_HANDLE_VALUE) ReleaseActCtx(activation);
    const std::string manifest = ManifestOf(program);
    const bool window = name == L"Brannock";
    EXPECT_EQ(Occurrences(manifest, "<dependentAssembly"), window ? 1u : 0u) << what;
    EXPECT_EQ(
        Occurrences(manifest, "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
        window ? 1u : 0u)
        << what;
  }
}

// The file of the DLL that holds `address`, in lower case.
std::wstring ModuleFileOf(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module)) {
    return {};
  }
  wchar_t path[MAX_PATH];
  std::wstring file(path, GetModuleFileNameW(module, path, MAX_PATH));
  CharLowerBuffW(file.data(), static_cast<DWORD>(file.size()));
  return file;
}

// The manifest gives the window the controls of Common Controls 6: the
// result box is the edit control of that side-by-side assembly. (Wine's
// copy of it gives 5 as its version; its folder names the assembly.)
TEST(Form1Window, UsesCommonControls6) {
  TestWindow window;
  const std::wstring file =
      ModuleFileOf(reinterpret_cast<const void*>(GetClassLongPtrW(window.results(), GCLP_WNDPROC)));
  EXPECT_NE(file.find(L"_microsoft.windows.common-controls_6595b64144ccf1df_6."),
            std::wstring::npos)
      << Utf8(file);
}

TEST(Form1Window, OpensWithTheTitleAndTheRuleInBlack) {
  TestWindow window;
  EXPECT_EQ(LogLines(window.log()), kStartUpLines);
  const CHARRANGE selection = Selection(window.log());
  const LONG length = GetWindowTextLengthW(window.log());
  // The title, the rule and the empty line, each with its one line break.
  EXPECT_EQ(selection.cpMin, 26 + 1 + 64 + 1 + 1);
  EXPECT_EQ(selection.cpMax, selection.cpMin);
  EXPECT_GE(length, selection.cpMin);
  EXPECT_EQ(ResultText(window.results()), "");
}

// Lines that would wrap or a title scrolled away are what fonts grown
// without their boxes show.
TEST(Form1Window, LinesKeepToOneRowAndTheTitleStaysInView) {
  TestWindow window;
  EXPECT_EQ(LogLines(window.log()), kStartUpLines);
  EXPECT_EQ(SendMessageW(window.log(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // The widest display line there is, ten times.
  const std::u16string line = BuildDisplayLine(std::u16string(440, u'8'));
  ASSERT_EQ(line.size(), 92u + 2);
  std::u16string lines;
  for (int i = 0; i < 10; ++i) lines += line;
  window.form.Text2().SetSelText(lines);
  EXPECT_EQ(SendMessageW(window.results(), EM_GETLINECOUNT, 0, 0), 10 + 1);  // and the empty last
}

// Moved to a monitor of another density (or told that its own changed),
// the window lays itself out for it at the place the system suggests, and
// the log keeps its lines, their colours and the title in view.
TEST(Form1Window, LaysItselfOutAgainWhenItsDpiChanges) {
  TestWindow window;
  const HWND form = window.form.Handle();
  std::vector<const Density*> order;
  for (const Density& density : kDensities) {
    if (density.dpi != PrefixDensity().dpi) order.push_back(&density);
  }
  order.push_back(&PrefixDensity());
  for (const Density* density : order) {
    // The system's suggestion is the window scaled as a whole, which may
    // miss the client area by a pixel or two.
    RECT suggested{40, 30, 40 + density->client.cx + 1, 30 + density->client.cy + 20};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(density->dpi, density->dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    HandlePendingEvents();
    ExpectLaidOutAt(window, *density);
    RECT frame;
    GetWindowRect(form, &frame);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
    EXPECT_EQ(LogLines(window.log()), kStartUpLines) << density->dpi << " dpi";
    EXPECT_EQ(SendMessageW(window.log(), EM_GETFIRSTVISIBLELINE, 0, 0), 0) << density->dpi;
  }
}

TEST(AddTextInTheWindow, GoesInBeforeTheUserSelectionInItsColour) {
  TestWindow window;
  Select(window.log(), 0, 8);  // the user selects "Tarnwick"
  AddText(window.form.RichTextBox1(), u"new\r\n", kRed);
  Lines expected = kStartUpLines;
  expected.insert(expected.begin(), "red: new");
  EXPECT_EQ(LogLines(window.log()), expected);
  EXPECT_EQ(Selection(window.log()).cpMin, 4);
  EXPECT_EQ(Selection(window.log()).cpMax, 4);

  AddText(window.form.RichTextBox1(), u"", kBlue);
  EXPECT_EQ(LogLines(window.log()), expected);
  EXPECT_EQ(Selection(window.log()).cpMin, 4);
  EXPECT_EQ(Selection(window.log()).cpMax, 4);
}

// A key pressed in the box that has the focus, as the system posts it, and
// what the window's loop makes of it (its character, then its handling).
void PressKey(WPARAM key, bool shift) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
  PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
  HandlePendingEvents();
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
}

TEST(Form1Window, TabMovesTheFocusBetweenTheBoxesAndTypesNothing) {
  TestWindow window;
  const int logLength = GetWindowTextLengthW(window.log());
  ASSERT_EQ(GetFocus(), window.log());
  for (const bool shift : {false, true}) {
    PressKey(VK_TAB, shift);
    EXPECT_EQ(GetFocus(), window.results()) << "shift " << shift;
    PressKey(VK_TAB, shift);
    EXPECT_EQ(GetFocus(), window.log()) << "shift " << shift;
  }
  EXPECT_EQ(GetWindowTextLengthW(window.log()), logLength);
  EXPECT_EQ(GetWindowTextLengthW(window.results()), 0);
  // Other keys still type.
  SetFocus(window.results());
  PressKey('A', false);
  EXPECT_EQ(GetWindowTextLengthW(window.results()), 1);
}

// An EDIT control holds 30 000 characters unless told otherwise; the
// result box takes a long beacon.txt whole.
TEST(ResultBox, HoldsTenThousandLines) {
  TestWindow window;
  std::u16string lines;
  for (int i = 0; i < 10000; ++i) lines += std::u16string(92, u'0' + i % 10) + u"\r\n";
  window.form.Text2().SetText(u"");
  window.form.Text2().SetSelText(lines);
  EXPECT_EQ(GetWindowTextLengthW(window.results()), 10000 * 94);
  EXPECT_EQ(SendMessageW(window.results(), EM_GETLINECOUNT, 0, 0), 10001);
}

TEST(Drops, FollowTheDropRuleOnBothBoxes) {
  WorkFolder folder;
  struct Case {
    std::vector<std::wstring> names;
    bool accepted;
  };
  const Case cases[] = {
      {{L"a.Wav"}, true},
      {{L"a.WAV"}, true},
      {{L"recordingwav"}, true},
      {{L"x.wav", L"y.mp3", L"z.txt"}, true},
      {{L"a.mp3"}, false},
      {{L"a.wave"}, false},
      {{}, false},
      {{L"x.mp3", L"y.wav", L"z.wav"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> paths;
    for (const std::wstring& name : c.names) paths.push_back(folder.File(name));
    const std::string what = paths.empty() ? "no files" : Utf8(paths.front());
    for (const bool onLog : {true, false}) {
      TestWindow window;
      DropFiles(onLog ? window.log() : window.results(), paths);
      const Lines log = LogLines(window.log());
      if (c.accepted) {
        EXPECT_EQ(log, RunWithoutPrograms(paths.front())) << what << (onLog ? " on the log" : "");
      } else {
        EXPECT_EQ(log, kStartUpLines) << what << (onLog ? " on the log" : "");
      }
      EXPECT_EQ(ResultText(window.results()), "") << what;
    }
  }
}

TEST(OpenCommand, ShowsTheDialogAndRunsWhatWasChosen) {
  WorkFolder folder;
  for (const bool cancelled : {false, true}) {
    TestWindow window;
    const std::wstring chosen = folder.File(L"notes.txt");
    window.dialog.answer = cancelled ? u"" : FromWide(chosen);
    ChooseMenuCommand(window.form, Form1::kMenuFileOpenId);
    ASSERT_EQ(window.dialog.calls.size(), 1u);
    EXPECT_EQ(window.dialog.calls[0].fileName, u"");
    EXPECT_EQ(window.dialog.calls[0].filter, kFilter);
    EXPECT_EQ(window.dialog.calls[0].filterIndex, 1);
    EXPECT_EQ(LogLines(window.log()), cancelled ? kStartUpLines : RunWithoutPrograms(chosen));
  }
}

// The system's own dialog, answered from within its modal loop: it lists
// the two file types with the first selected and gives the full path of
// the chosen file, or "" when cancelled; the current folder stays.
TEST(OpenCommand, SystemDialogGivesTheChosenPath) {
  WorkFolder folder;
  // In a folder of its own, where the dialog must not take the current
  // folder along.
  CreateDirectoryW(folder.File(L"recordings").c_str(), nullptr);
  const std::wstring chosen = folder.File(L"recordings\\chosen.wav");
  WriteBytes(chosen, {0});
  TestWindow window;
  for (const bool cancelled : {false, true}) {
    OpenFileDialog dialog;
    dialog.SetOwner(window.form.Handle());
    std::vector<std::wstring> types;
    int selectedType = -1;
    RepeatDuringEvents([&] {
      const HWND box = FindWindowW(L"#32770", L"Open");
      if (box == nullptr) return false;
      const HWND typeList = GetDlgItem(box, 0x470);  // cmb1
      for (LRESULT i = 0; i < SendMessageW(typeList, CB_GETCOUNT, 0, 0); ++i) {
        wchar_t type[128] = {};
        SendMessageW(typeList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(type));
        types.push_back(type);
      }
      selectedType = static_cast<int>(SendMessageW(typeList, CB_GETCURSEL, 0, 0));
      HWND name = GetDlgItem(box, 0x47C);                  // cmb13
      if (name == nullptr) name = GetDlgItem(box, 0x480);  // edt1
      SetWindowTextW(name, chosen.c_str());
      PostMessageW(box, WM_COMMAND, cancelled ? IDCANCEL : IDOK, 0);
      return true;
    });
    const std::u16string answer = dialog.ShowOpen(u"", kFilter, 1);
    EXPECT_EQ(answer, cancelled ? u"" : FromWide(chosen));
    EXPECT_EQ(types,
              std::vector<std::wstring>({L"WAV Files (WAV Files (*.wav)", L"All Files (*.*)"}));
    EXPECT_EQ(selectedType, 0);
    wchar_t current[MAX_PATH];
    EXPECT_EQ(std::wstring(current, GetCurrentDirectoryW(MAX_PATH, current)), folder.path());
  }
}

// While the first run waits for SoX, a drop and the Open command change
// nothing: the one run goes on and every program runs once.
TEST(DuringARun, FurtherChoicesAreIgnored) {
  WorkFolder folder;
  PutStandIns(folder.File(L"programs"));
  TestWindow window({folder.File(L"programs")});
  window.dialog.answer = u"Z:\\other.wav";
  bool chosen = false;
  RepeatDuringEvents([&] {
    if (!Contains(ReadText(L"ran.txt"), "sox started")) return false;
    DropFiles(window.results(), {folder.File(L"second.wav")});
    DropFiles(window.log(), {folder.File(L"third.wav")});
    ChooseMenuCommand(window.form, Form1::kMenuFileOpenId);
    chosen = true;
    WriteBytes(L"go", {});
    return true;
  });
  DropFiles(window.log(), {folder.File(L"first.wav")});
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(window.dialog.calls.empty());
  EXPECT_EQ(ReadText(L"ran.txt"),
            "sox started\nsox ended\nDemodulator started\nDemodulator ended\n"
            "decoder_demo started\ndecoder_demo ended\n");
  EXPECT_EQ(LogLines(window.log()),
            Lines({"blue: open " + Utf8(folder.File(L"first.wav")),
                   "blue: sox is processing ... please wait", "blue: ready ...",
                   "blue: demodulator is processing ...", "blue: ready ...",
                   "blue: decoder_demo is processing ...", "blue: ready ...",
                   "red: error open file...", ""}));
}

// Two windows in one folder: while the first one's run waits for SoX, a
// recording dropped on the second is refused at once and changes nothing;
// the first run goes on and every program runs once.
TEST(DuringARun, SecondWindowInTheFolderIsRefused) {
  WorkFolder folder;
  PutStandIns(folder.File(L"programs"));
  TestWindow first({folder.File(L"programs")});
  TestWindow second({folder.File(L"programs")});
  std::vector<std::string> secondLog;
  bool dropped = false;
  RepeatDuringEvents([&] {
    // The timer comes again while the drop is handled: once is enough.
    if (dropped || !Contains(ReadText(L"ran.txt"), "sox started")) return false;
    dropped = true;
    DropFiles(second.log(), {folder.File(L"second.wav")});
    secondLog = LogLines(second.log());
    WriteBytes(L"go", {});
    return true;
  });
  DropFiles(first.log(), {folder.File(L"first.wav")});
  EXPECT_EQ(secondLog,
            Lines({"blue: open " + Utf8(folder.File(L"second.wav")), "red: error open file...", ""}));
  EXPECT_EQ(ReadText(L"ran.txt"),
            "sox started\nsox ended\nDemodulator started\nDemodulator ended\n"
            "decoder_demo started\ndecoder_demo ended\n");
}

// Closing the window or File, Exit while the run waits for SoX: the wait
// ends, no further program starts, and SoX is left to finish on its own.
TEST(DuringARun, EndingTheProgramEndsTheWaitAndLeavesTheChild) {
  for (const bool byMenu : {false, true}) {
    WorkFolder folder;
    PutStandIns(folder.File(L"programs"));
    TestWindow window({folder.File(L"programs")});
    RepeatDuringEvents([&] {
      if (!Contains(ReadText(L"ran.txt"), "sox started")) return false;
      if (byMenu) {
        ChooseMenuCommand(window.form, Form1::kMenuFileExitId);
      } else {
        PostMessageW(window.form.Handle(), WM_CLOSE, 0, 0);
        HandlePendingEvents();
      }
      return true;
    });
    DropFiles(window.log(), {folder.File(L"first.wav")});
    EXPECT_TRUE(window.form.Ended());
    EXPECT_FALSE(IsWindow(window.form.Handle()));
    EXPECT_EQ(ReadText(L"ran.txt"), "sox started\n") << (byMenu ? "Exit" : "close");
    WriteBytes(L"go", {});
    for (int i = 0; i < 1000 && !Contains(ReadText(L"ran.txt"), "ended"); ++i) Sleep(10);
    EXPECT_EQ(ReadText(L"ran.txt"), "sox started\nsox ended\n") << (byMenu ? "Exit" : "close");
  }
}

// Drops `recording` on the log of a window whose programs are the real
// Demodulator and decoder and the SoX stand-in beside this program, and
// presses Enter in the Demodulator's console window as a user would. True
// once the key was pressed.
bool RunWithTheRealPrograms(TestWindow& window, const std::wstring& recording) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION presser{};
  std::wstring commandLine = L"press_enter.exe Demodulator.exe";
  if (!CreateProcessW((ProgramFolder() + L"\\press_enter.exe").c_str(), commandLine.data(), nullptr,
                      nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &presser)) {
    return false;
  }
  DropFiles(window.log(), {recording});
  WaitForSingleObject(presser.hProcess, 60000);
  DWORD pressed = 1;
  GetExitCodeProcess(presser.hProcess, &pressed);
  CloseHandle(presser.hThread);
  CloseHandle(presser.hProcess);
  return pressed == 0;
}

const Lines kCleanRun = {"blue: sox is processing ... please wait", "blue: ready ...",
                         "blue: demodulator is processing ...",     "blue: ready ...",
                         "blue: decoder_demo is processing ...",    "blue: ready ..."};

Lines CleanRunOf(const std::wstring& recording, const Lines& end) {
  Lines log = {"blue: open " + Utf8(recording)};
  log.insert(log.end(), kCleanRun.begin(), kCleanRun.end());
  log.insert(log.end(), end.begin(), end.end());
  return log;
}

std::vector<std::uint8_t> ThreeFrames() {
  ToneSignalOptions options;
  options.repetitions = 3;
  options.gapBits = 16;
  const std::vector<std::uint8_t> frame = {0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x7E};
  return EncodeWav16(GenerateToneSignal(frame, options), 48000);
}

// A recording of three frames, then one that SoX cannot read: the second
// run shows none of the first one's frames, and each failed step's reason.
TEST(WholeRun, ShowsOneLinePerFrameAndNoEarlierFramesAfterAFailedStep) {
  WorkFolder folder;
  const std::wstring recording = folder.File(L"three frames.wav");
  WriteBytes(recording, ThreeFrames());
  TestWindow window({ProgramFolder()});
  EXPECT_TRUE(RunWithTheRealPrograms(window, recording));
  EXPECT_EQ(LogLines(window.log()), CleanRunOf(recording, {""}));
  std::string expected;
  for (const char* numberAndOffset :
       {"00000001 | END0000000000", "00000002 | END0000000007", "00000003 | END0000000014"}) {
    expected += std::string(numberAndOffset) + " |       7 bytes | CRC-16 90DA | " +
                "7E AA 92 01 02 03 7E" + std::string(15, ' ') + "\r\n";
  }
  EXPECT_EQ(ResultText(window.results()), expected);

  const std::wstring corrupt = folder.File(L"corrupt.wav");
  std::vector<std::uint8_t> noise(3000);
  for (std::size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
  WriteBytes(corrupt, noise);
  EXPECT_TRUE(RunWithTheRealPrograms(window, corrupt));
  // Each step that failed says why, in red, after its own lines.
  Lines log = CleanRunOf(corrupt, {"red: error open file...", ""});
  log.insert(log.begin() + 3, "red: sox: exit code 2");
  log.insert(log.begin() + 6, "red: demodulator: exit code -1");
  log.insert(log.begin() + 9, "red: decoder_demo: exit code 1");
  EXPECT_EQ(LogLines(window.log()), log);
  EXPECT_EQ(ResultText(window.results()), "");
}

// A ".brannock.lock" left read-only (copied from a read-only medium) is
// taken over when no other Brannock holds it: the run goes through.
TEST(WorkingFiles, ReadOnlyLeftoverLockIsTakenOver) {
  WorkFolder folder;
  PutStandIns(folder.File(L"programs"));
  const HANDLE lock = CreateFileW(L".brannock.lock", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  CloseHandle(lock);
  WriteBytes(L"go", {});
  TestWindow window({folder.File(L"programs")});
  DropFiles(window.log(), {folder.File(L"a.wav")});
  EXPECT_EQ(ReadText(L"ran.txt"),
            "sox started\nsox ended\nDemodulator started\nDemodulator ended\n"
            "decoder_demo started\ndecoder_demo ended\n");
}

// A recording that is the working file temp.wav, however its path is
// spelled or linked: refused before any program starts, and unchanged.
TEST(WorkingFiles, RecordingThatIsAWorkingFileIsRefused) {
  WorkFolder folder;
  PutStandIns(folder.File(L"programs"));
  const std::vector<std::uint8_t> recording = ThreeFrames();
  WriteBytes(folder.File(L"temp.wav"), recording);
  ASSERT_TRUE(CreateHardLinkW(folder.File(L"linked.wav").c_str(), folder.File(L"temp.wav").c_str(),
                              nullptr));
  for (const std::wstring& path : {folder.File(L"temp.wav"), folder.File(L"TEMP.WAV"),
                                   folder.File(L".\\temp.wav"), folder.File(L"linked.wav")}) {
    TestWindow window({folder.File(L"programs")});
    DropFiles(window.log(), {path});
    EXPECT_EQ(LogLines(window.log()),
              Lines({"blue: open " + Utf8(path), "red: error open file...", ""}))
        << Utf8(path);
    EXPECT_EQ(ReadText(L"ran.txt"), "") << Utf8(path);
    EXPECT_EQ(ReadText(folder.File(L"temp.wav")), std::string(recording.begin(), recording.end()))
        << Utf8(path);
  }
}

}  // namespace
