#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "signalview/report/report_sections.h"
#include "signalview/window/overview_picture.h"
#include "signalview/window/painted_pane_win32.h"
#include "signalview/window/recent_recordings.h"
#include "signalview/window/recording_reader.h"
#include "signalview/window/repair_dialog_win32.h"
#include "signalview/window/shown_recording.h"

// SignalView's window on Windows: the verdict on top, then the overview,
// the detail view with the eye diagram beside it, the frame list and the
// figures of one recording, the status line below. It builds the controls
// and wires them to the recording's reader and to ShownRecording, which
// hold all that the window does.
class SignalViewWindow {
 public:
  // Menu commands; the View menu's are kViewCommandFirst and on, in
  // ViewCommands()'s order.
  static constexpr int kOpenId = 101;
  static constexpr int kOpenRawId = 102;
  static constexpr int kExitId = 103;
  static constexpr int kRepairId = 104;
  static constexpr int kViewCommandFirst = 200;
  static constexpr int kShowHintFirst = 300;  // the verdict's Show buttons
  static constexpr int kRecentFirst = 400;    // Open Recent's entries

  // `openedBy`: the window whose repair this one shows, which owns it; the
  // program ends with the window that has none.
  SignalViewWindow(HINSTANCE instance, bool raw, SignalViewWindow* openedBy = nullptr);
  ~SignalViewWindow();
  SignalViewWindow(const SignalViewWindow&) = delete;
  SignalViewWindow& operator=(const SignalViewWindow&) = delete;

  HWND Handle() const { return frame_; }
  void Show(int showCommand);

  // Starts reading a recording; one still being read is given up.
  void OpenRecording(const std::wstring& path, bool raw);

  // Handles the window's events until it is closed; returns the exit code.
  int RunMessageLoop();

 private:
  static LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ChildProcedure(HWND child, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR subclass, DWORD_PTR window);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(const NMHDR& header);
  void OnCommand(int id);
  void Dropped(HDROP drop);
  void ChooseFile(bool raw);
  void ReaderChanged();
  void Finish(ReadRecording read);
  void FillLists();
  // After a move of the shown stretch: the panes again, and the frame
  // list's row on the chosen frame when `chosen`.
  void Moved(bool moved, bool chosen);
  void SetStatus(const std::wstring& text, int part = 0);
  void Repair();
  // Open Recent's entries, kept in the user's part of the registry.
  void FillRecentMenu();
  void Remember(const std::wstring& path, bool raw);
  // The repaired recording in a window of its own beside this one.
  void OpenBeside(const std::wstring& path);

  // The fonts and every place at `dpi`, the window's dots per inch.
  void SetDpi(UINT dpi);
  void LayOut();
  int Scaled(int pixels) const;
  int BandHeight(int width);
  double PaintBand(drawing::Canvas& canvas, drawing::Rect area, bool draw,
                   std::vector<int>* rowTops);

  void OverviewMouse(const PaintedPane::Mouse& mouse);
  void DetailMouse(const PaintedPane::Mouse& mouse);

  HINSTANCE instance_;
  bool raw_;
  SignalViewWindow* openedBy_;
  std::vector<std::unique_ptr<SignalViewWindow>> beside_;
  RecordingReader reader_;
  ShownRecording shown_;
  std::wstring recordingName_;
  std::wstring recordingPath_;
  std::vector<VerdictLine> verdict_;
  HMENU recentMenu_ = nullptr;
  std::vector<RecentRecording> recent_;
  HACCEL keys_ = nullptr;
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HWND frame_ = nullptr;
  std::unique_ptr<PaintedPane> band_;
  std::unique_ptr<PaintedPane> overview_;
  std::unique_ptr<PaintedPane> detail_;
  std::unique_ptr<PaintedPane> eye_;
  std::vector<HWND> showButtons_;
  std::vector<int> bandRows_;  // where each of the verdict's rows begins
  OverviewPicture overviewPicture_;
  HWND frameList_ = nullptr;
  HWND figures_ = nullptr;
  HWND repairButton_ = nullptr;
  std::unique_ptr<RepairDialog> repair_;
  HWND status_ = nullptr;
  bool choosing_ = false;  // the list's selection set by the window, not the user
  int dragX_ = 0;
  ViewRange dragStart_;
};
