#include "tests/shell/win32/window_test_support.h"

#include <richedit.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "common/text_encoding.h"
#include "shell/core/wide_text.h"

namespace {

void RemoveAll(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveAll(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

std::vector<std::string> Folders(const std::vector<std::wstring>& folders) {
  std::vector<std::string> converted;
  for (const std::wstring& folder : folders) converted.push_back(Utf8(folder));
  return converted;
}

std::function<bool()> repeatedStep;

void CALLBACK RepeatedStep(HWND, UINT, UINT_PTR timer, DWORD) {
  if (repeatedStep && !repeatedStep()) return;
  KillTimer(nullptr, timer);
  repeatedStep = nullptr;
}

std::string ColourName(const CHARFORMAT2W& format) {
  if ((format.dwMask & CFM_COLOR) == 0) return "mixed";
  if (format.dwEffects & CFE_AUTOCOLOR) return "automatic";
  switch (format.crTextColor) {
    case kBlack:
      return "black";
    case kBlue:
      return "blue";
    case kRed:
      return "red";
    default:
      return std::to_string(format.crTextColor);
  }
}

}  // namespace

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const std::wstring own(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return own.substr(0, own.find_last_of(L"\\/"));
}

WorkFolder::WorkFolder() {
  static int made = 0;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"brannock-window-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++made);
  CreateDirectoryW(path_.c_str(), nullptr);
  wchar_t current[MAX_PATH];
  previous_.assign(current, GetCurrentDirectoryW(MAX_PATH, current));
  SetCurrentDirectoryW(path_.c_str());
}

WorkFolder::~WorkFolder() {
  SetCurrentDirectoryW(previous_.c_str());
  RemoveAll(path_);
}

void WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* const file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string ReadText(const std::wstring& path) {
  std::FILE* const file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return {};
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  std::fclose(file);
  return text;
}

std::string Utf8(const std::wstring& text) { return Utf8(FromWide(text)); }

TestWindow::TestWindow(const std::vector<std::wstring>& programFolders)
    : form(GetModuleHandleW(nullptr), dialog, Folders(programFolders)) {
  form.Show(SW_SHOWNORMAL);
  HandlePendingEvents();
}

void HandlePendingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void DropFiles(HWND box, const std::vector<std::wstring>& names) {
  std::size_t characters = 1;  // the list ends with an empty name
  for (const std::wstring& name : names) characters += name.size() + 1;
  const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
  auto* const header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* next = reinterpret_cast<wchar_t*>(header + 1);
  for (const std::wstring& name : names) {
    std::memcpy(next, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    next += name.size() + 1;
  }
  GlobalUnlock(memory);
  PostMessageW(box, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  HandlePendingEvents();
}

void ChooseMenuCommand(const Form1& form, int command) {
  PostMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
  HandlePendingEvents();
}

void RepeatDuringEvents(std::function<bool()> step) {
  repeatedStep = std::move(step);
  SetTimer(nullptr, 0, 20, RepeatedStep);
}

std::vector<std::string> LogLines(HWND log) {
  std::vector<std::string> lines;
  CHARRANGE userSelection{};
  SendMessageW(log, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&userSelection));
  const LRESULT count = SendMessageW(log, EM_GETLINECOUNT, 0, 0);
  for (LRESULT line = 0; line < count; ++line) {
    const LONG start = static_cast<LONG>(SendMessageW(log, EM_LINEINDEX, line, 0));
    const LONG length = static_cast<LONG>(SendMessageW(log, EM_LINELENGTH, start, 0));
    if (length == 0) {
      lines.emplace_back();
      continue;
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    TEXTRANGEW range{{start, start + length}, text.data()};
    text.resize(static_cast<std::size_t>(
        SendMessageW(log, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    CHARRANGE selection{start, start + length};
    SendMessageW(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    SendMessageW(log, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    lines.push_back(ColourName(format) + ": " + Utf8(text));
  }
  SendMessageW(log, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&userSelection));
  return lines;
}

std::string ResultText(HWND results) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(results)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(results, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

void PutStandIns(const std::wstring& folder) {
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring standIn = ProgramFolder() + L"\\chain_stand_in.exe";
  for (const wchar_t* name : {L"sox.exe", L"Demodulator.exe", L"decoder_demo.exe"}) {
    CopyFileW(standIn.c_str(), (folder + L"\\" + name).c_str(), FALSE);
  }
}
