#pragma once

#include <QMainWindow>
#include <QString>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "signalview/listen/listen_run.h"
#include "signalview/listen/live_view.h"

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;

// The window of SignalView --listen: the level meter with the range that
// decodes best, the last minutes and the last seconds as the overview
// draws a recording (with the waterfall), the frames as they end, and the
// hints of the last minute. Listening runs on a thread of its own; the
// window only takes what it has shown from it. Pause holds the picture,
// not the listening; Stop ends listening and opens the recording in the
// normal window, with the whole diagnosis and Repair.
class ListenWindow : public QMainWindow {
 public:
  ListenWindow(const ListenSettings& settings, const QString& sourceName);
  ~ListenWindow() override;

  // The recording's WAV file, once it is made.
  QString recordingPath() const;
  int frameRows() const;
  bool listening() const { return listener_.joinable() && !ended_; }
  void Stop();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Tick();
  void AddFrames(const std::vector<Frame>& frames);
  void EndListening();

  LiveView view_;
  std::thread listener_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  std::string recordingPath_;  // set on the listening thread before the first sample
  std::string failure_;        // why listening failed, once it has ended
  std::vector<std::string> notices_;
  mutable std::mutex lock_;    // guards the three above
  std::future<std::vector<Hint>> hints_;
  std::chrono::steady_clock::time_point hintsAsked_;
  bool paused_ = false;
  int frameCount_ = 0;
  int ticks_ = 0;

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
