#pragma once

#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "shell/core/form1_context.h"
#include "shell/core/window_port.h"
#include "shell/win32/edit_box_win32.h"
#include "shell/win32/rich_edit_box_win32.h"

// Brannock's one window on Windows: the log box on top, the result box
// below, the File menu. It builds the controls and hands every event to its
// handler; everything else is the run logic's.
class Form1 final : public WindowPort {
 public:
  // Control ids of the two boxes and the menu's commands.
  static constexpr int kRichTextBox1Id = 1;
  static constexpr int kText2Id = 2;
  static constexpr int kMenuFileOpenId = 101;
  static constexpr int kMenuFileExitId = 102;

  // Creates the window and its controls and writes the start-up lines; the
  // window is not shown yet.
  Form1(HINSTANCE instance, OpenDialog& commonDialog1, std::vector<std::string> programFolders);
  ~Form1() override;
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  HWND Handle() const { return form_; }

  // Shows the window with the focus in the log box.
  void Show(int showCommand);

  // The recordings named on the command line, as full paths.
  void CommandLine(const std::vector<std::u16string>& recordings);

  // Handles window events until the program is to end; returns its exit code.
  int RunMessageLoop();

  // True once File, Exit or closing the window has ended the program.
  bool Ended() const { return ended_; }

  RichTextBox& RichTextBox1() override { return richTextBox1_; }
  TextBox& Text2() override { return text2_; }
  OpenDialog& CommonDialog1() override { return commonDialog1_; }
  void HandleWindowEvents(std::chrono::milliseconds slice) override;
  void Exit() override;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR subclass, DWORD_PTR form);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Dropped(HWND box, HDROP drop);
  // Tab in one box: the focus goes to the other.
  void MoveFocusFrom(HWND box);
  // Sizes the window from `frame` on, places the boxes and gives them their
  // fonts, all at `dpi`.
  void LayOut(UINT dpi, const RECT& frame);
  void End();

  // OLE for the window's thread while the window lives: the drop target
  // that RichEdit brings can only be revoked with it.
  struct OleSession {
    OleSession() { OleInitialize(nullptr); }
    ~OleSession() { OleUninitialize(); }
  };

  OleSession ole_;
  HINSTANCE instance_;
  HBRUSH background_;
  HWND form_;
  HWND richTextBox1Window_;
  HWND text2Window_;
  HFONT logFont_ = nullptr;
  HFONT resultFont_ = nullptr;
  RichEditBox richTextBox1_;
  EditBox text2_;
  OpenDialog& commonDialog1_;
  Form1Context context_;
  bool ended_ = false;
};
