// Presses Enter in the console window of a program, as a user would:
//
//   press_enter PROGRAM.exe
//
// waits (60 seconds at most) for a process of that name to have a console,
// attaches to it and writes an Enter key press and release into its input.
// Ends with 0 once the key is written, 1 when no such console appeared.

#include <windows.h>
// After windows.h, on which it builds.
#include <tlhelp32.h>

#include <cwchar>

namespace {

DWORD FindProcess(const wchar_t* name) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && found == 0;
       more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
  }
  CloseHandle(snapshot);
  return found;
}

bool PressEnter(DWORD process) {
  FreeConsole();
  if (!AttachConsole(process)) return false;
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  bool written = false;
  if (input != INVALID_HANDLE_VALUE) {
    INPUT_RECORD keys[2]{};
    for (int i = 0; i < 2; ++i) {
      keys[i].EventType = KEY_EVENT;
      KEY_EVENT_RECORD& key = keys[i].Event.KeyEvent;
      key.bKeyDown = i == 0;
      key.wRepeatCount = 1;
      key.wVirtualKeyCode = VK_RETURN;
      key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC));
      key.uChar.UnicodeChar = L'\r';
    }
    DWORD count = 0;
    written = WriteConsoleInputW(input, keys, 2, &count) && count == 2;
    CloseHandle(input);
  }
  FreeConsole();
  return written;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  for (int i = 0; i < 6000; ++i) {
    const DWORD process = FindProcess(argv[1]);
    if (process != 0 && PressEnter(process)) return 0;
    Sleep(10);
  }
  return 1;
}
