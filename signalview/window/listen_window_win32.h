#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "signalview/window/live_window_core.h"
#include "signalview/window/painted_pane_win32.h"

// The window of SignalView --listen on Windows: the level meter with
// Pause and Stop, the status, the last minutes and the last seconds as
// the overview draws a recording, the hints of the last minute and the
// frames as they end. It wires the controls to LiveWindowCore, which
// listens and holds all that the window does. Stop ends listening and
// closes the window; the caller then opens the recording it names.
class ListenWindow {
 public:
  static constexpr int kPauseId = 101;
  static constexpr int kStopId = 102;

  ListenWindow(HINSTANCE instance, const ListenSettings& settings, const std::string& sourceName);
  ~ListenWindow();
  ListenWindow(const ListenWindow&) = delete;
  ListenWindow& operator=(const ListenWindow&) = delete;

  HWND Handle() const { return frame_; }
  void Show(int showCommand);
  // Handles the window's events until it is closed or stopped.
  void RunMessageLoop();
  // The recording to open, once Stop has ended listening; empty when the
  // window was closed instead, or nothing was recorded.
  const std::string& stoppedRecording() const { return stopped_; }

 private:
  static LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(const NMHDR& header);
  void Tick();
  void AddFrames(const std::vector<Frame>& frames);
  void Stop();
  void SetDpi(UINT dpi);
  void LayOut();
  int Scaled(int pixels) const;

  HINSTANCE instance_;
  LiveWindowCore core_;
  std::string stopped_;
  bool paused_ = false;
  std::vector<bool> doubtful_;  // each row's frame
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HWND frame_ = nullptr;
  std::unique_ptr<PaintedPane> meter_;
  std::unique_ptr<PaintedPane> minutes_;
  std::unique_ptr<PaintedPane> seconds_;
  HWND pause_ = nullptr;
  HWND stopButton_ = nullptr;
  HWND status_ = nullptr;
  HWND minutesLabel_ = nullptr;
  HWND secondsLabel_ = nullptr;
  HWND hints_ = nullptr;
  HWND frames_ = nullptr;
};
