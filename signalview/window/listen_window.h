#pragma once

#include <QMainWindow>
#include <QString>
#include <vector>

#include "signalview/window/live_window_core.h"

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;

// The window of SignalView --listen: the level meter with the range that
// decodes best, the last minutes and the last seconds as the overview
// draws a recording (with the waterfall), the frames as they end, and the
// hints of the last minute. Listening runs on a thread of its own
// (LiveWindowCore); the window only takes what it has shown from it. Pause holds the picture,
// not the listening; Stop ends listening and opens the recording in the
// normal window, with the whole diagnosis and Repair.
class ListenWindow : public QMainWindow {
 public:
  ListenWindow(const ListenSettings& settings, const QString& sourceName);
  ~ListenWindow() override;

  // The recording's WAV file, once it is made.
  QString recordingPath() const;
  int frameRows() const;
  bool listening() const { return !core_.ended(); }
  void Stop();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Tick();
  void AddFrames(const std::vector<Frame>& frames);

  LiveWindowCore core_;
  bool paused_ = false;
  int frameCount_ = 0;

  QWidget* meter_;
  QWidget* minutes_;
  QWidget* seconds_;
  QLabel* status_;
  QLabel* hintText_;
  QPushButton* pause_;
  QPushButton* stopButton_;
  QTreeWidget* frames_;
  QTimer* timer_;
};
