#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/win32/form1_win32.h"
#include "shell/core/window_port.h"

// The folder of the test program, where the Windows programs were built.
std::wstring ProgramFolder();

// A fresh folder, the current folder while it lives; removed with all it
// holds afterwards.
class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
  std::wstring previous_;
};

void WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::wstring& path);  // "" when there is no such file
std::string Utf8(const std::wstring& text);

// The Open dialog replaced: it notes how it was shown and gives `answer`.
class FakeOpenDialog final : public OpenDialog {
 public:
  struct Call {
    std::u16string fileName;
    std::u16string filter;
    std::int32_t filterIndex;
  };

  std::u16string ShowOpen(const std::u16string& fileName, const std::u16string& filter,
                          std::int32_t filterIndex) override {
    calls.push_back({fileName, filter, filterIndex});
    return answer;
  }

  std::u16string answer;
  std::vector<Call> calls;
};

// Brannock's window, shown, with the Open dialog replaced and the programs
// of the chain looked for in `programFolders` only.
struct TestWindow {
  explicit TestWindow(const std::vector<std::wstring>& programFolders = {});

  HWND log() const { return GetDlgItem(form.Handle(), Form1::kRichTextBox1Id); }
  HWND results() const { return GetDlgItem(form.Handle(), Form1::kText2Id); }

  FakeOpenDialog dialog;
  Form1 form;
};

// Handles every window event that is pending, and what they bring in turn,
// as the program's own loop would; a request to end the program is
// dropped, as the test goes on.
void HandlePendingEvents();

// Hands `names` to `box` as the system hands over a drop of files: a
// WM_DROPFILES message carrying an HDROP. The drop is handled, and with it
// any decoding run that it starts.
void DropFiles(HWND box, const std::vector<std::wstring>& names);

// Lets the window handle a command of its menu, as a click on it does.
void ChooseMenuCommand(const Form1& form, int command);

// Calls `step` from the window's event handling every few milliseconds,
// from within whatever the window is doing then (a decoding run's wait,
// for instance), until it returns true.
void RepeatDuringEvents(std::function<bool()> step);

// The lines of the log box, each with its colour: "blue: text", "red: ...",
// "black: ..."; an empty line is "". The selection is left as it was.
std::vector<std::string> LogLines(HWND log);

// The whole text of the result box.
std::string ResultText(HWND results);

// Copies of the chain stand-in named sox.exe, Demodulator.exe and
// decoder_demo.exe in the folder `folder`, which is made.
void PutStandIns(const std::wstring& folder);
