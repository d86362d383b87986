// Reads SignalView.exe's live window from inside Wine, as a user would see
// it. "live": waits until listening has ended and checks that the frame
// list holds FRAMES rows, each END, confident and BYTES. "stop": clicks
// Stop and waits for the normal window on the finished recording with
// FRAMES frames, which it then closes.
//
//     listen_probe.exe live FRAMES BYTES
//     listen_probe.exe stop FRAMES
//
// Exit status 0 when all holds; else 1, with what did not on stderr.

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kWaitMs = 60000;
constexpr int kStepMs = 50;

int Fail(const wchar_t* what) {
  std::fwprintf(stderr, L"listen_probe: %ls\n", what);
  return 1;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = L"";
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                      nullptr);
  return text;
}

// The visible top-level window whose title begins with `prefix` and ends
// with `suffix`.
HWND FindTitled(const std::wstring& prefix, const std::wstring& suffix) {
  struct Search {
    std::wstring prefix, suffix;
    HWND found = nullptr;
  } search{prefix, suffix};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(context);
        wchar_t title[512] = L"";
        GetWindowTextW(window, title, 512);
        const std::wstring text = title;
        if (IsWindowVisible(window) && text.rfind(wanted.prefix, 0) == 0 &&
            text.size() >= wanted.prefix.size() + wanted.suffix.size() &&
            text.compare(text.size() - wanted.suffix.size(), wanted.suffix.size(), wanted.suffix) ==
                0) {
          wanted.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

template <typename Test>
bool WaitFor(Test test) {
  for (int waited = 0; waited < kWaitMs; waited += kStepMs) {
    if (test()) return true;
    Sleep(kStepMs);
  }
  return false;
}

int Rows(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// A cell of another process's list: the item and its text in that
// process's memory.
std::wstring Cell(HWND list, int row, int column) {
  DWORD id = 0;
  GetWindowThreadProcessId(list, &id);
  const HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
  if (process == nullptr) return L"";
  constexpr int kChars = 256;
  auto* const remote = static_cast<char*>(VirtualAllocEx(
      process, nullptr, sizeof(LVITEMW) + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  std::wstring text;
  if (remote != nullptr) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof item);
    item.cchTextMax = kChars;
    wchar_t local[kChars] = L"";
    if (WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(remote)) > 0 &&
        ReadProcessMemory(process, remote + sizeof item, local, sizeof local, nullptr)) {
      local[kChars - 1] = L'\0';
      text = local;
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return text;
}

// The live window once listening has ended.
int CheckLive(HWND live, HWND list, int frames, const std::wstring& bytes) {
  // The status line tells when the input has ended; its frames are in by then.
  HWND status = nullptr;
  if (!WaitFor([&] {
        for (HWND child = FindWindowExW(live, nullptr, L"STATIC", nullptr); child != nullptr;
             child = FindWindowExW(live, child, L"STATIC", nullptr)) {
          if (TextOf(child).rfind(L"Listening has ended", 0) == 0) status = child;
        }
        return status != nullptr && Rows(list) >= frames;
      })) {
    std::fwprintf(stderr, L"listen_probe: %d rows\n", Rows(list));
    return Fail(L"listening did not end with the frames in the list");
  }
  if (Rows(list) != frames) {
    std::fwprintf(stderr, L"listen_probe: %d rows, not %d\n", Rows(list), frames);
    return 1;
  }
  for (int row = 0; row < frames; ++row) {
    if (Cell(list, row, 3) != L"END" || Cell(list, row, 4) != L"confident" ||
        Cell(list, row, 5) != bytes) {
      std::fwprintf(stderr, L"listen_probe: row %d: %ls %ls %ls\n", row + 1,
                    Cell(list, row, 3).c_str(), Cell(list, row, 4).c_str(),
                    Cell(list, row, 5).c_str());
      return 1;
    }
  }
  return 0;
}

// Stop, and the normal window that it opens.
int CheckStopped(HWND stop, int frames) {
  PostMessageW(stop, BM_CLICK, 0, 0);
  HWND opened = nullptr;
  HWND openedList = nullptr;
  if (!WaitFor([&] {
        opened = FindTitled(L"SignalView - ", L".wav");
        openedList = opened != nullptr ? FindWindowExW(opened, nullptr, WC_LISTVIEWW, nullptr)
                                       : nullptr;
        return openedList != nullptr && Rows(openedList) == frames;
      })) {
    return Fail(L"Stop opened no window on the recording with its frames");
  }
  std::wprintf(L"the recording opened with %d frames\n", frames);
  PostMessageW(opened, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool live = argc == 4 && std::wstring(argv[1]) == L"live";
  if (!live && !(argc == 3 && std::wstring(argv[1]) == L"stop"))
    return Fail(L"usage: listen_probe.exe live FRAMES BYTES | stop FRAMES");
  const int frames = _wtoi(argv[2]);

  HWND window = nullptr;
  if (!WaitFor([&] { return (window = FindTitled(L"SignalView: listening to", L"")) != nullptr; }))
    return Fail(L"no live window");
  const HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
  const HWND stop = FindWindowExW(window, nullptr, L"BUTTON", L"Stop");
  if (list == nullptr || stop == nullptr) return Fail(L"no frame list or no Stop button");
  return live ? CheckLive(window, list, frames, argv[3]) : CheckStopped(stop, frames);
}
