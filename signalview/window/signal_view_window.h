#pragma once

#include <QMainWindow>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "signalview/analysis/diagnostics.h"
#include "signalview/window/views.h"

class QLabel;
class QMenu;
class QTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class RecordingSource;
class VerdictBand;

// The window: the verdict on top, then the overview, the detail view with
// the eye diagram beside it, the frame list and the figures of one
// recording. Opening one runs SoX, the pass and
// SoX's description of the file on a worker thread while the window shows
// the progress.
class SignalViewWindow : public QMainWindow {
 public:
  explicit SignalViewWindow(bool raw);
  ~SignalViewWindow() override;

  // Starts reading a recording; one still being read is given up.
  void OpenRecording(const QString& path, bool raw);

  bool loading() const { return reading_ != nullptr; }
  const ViewRange& view() const { return viewed_.view; }
  const ViewedRecording& viewed() const { return viewed_; }
  const RecordingAnalysis* analysis() const { return analysis_.get(); }
  DetailWidget& detail() { return *detail_; }
  const Diagnostics& diagnostics() const { return diagnostics_; }

  void ShowRange(const ViewRange& view);
  void ShowFrame(int index);
  void ShowWholeRecording();
  void ShowNextFrame();
  void ShowPreviousFrame();
  void ShowNextHint();
  void ShowHint(int index);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Loaded;
  void ChooseFile(bool raw);
  void Finish(std::shared_ptr<Loaded> loaded);
  void FillLists();
  void Refresh();
  void StopWorker();
  void Repair();
  void CreateMenus();
  void FillRecentMenu();
  void Remember(const QString& path, bool raw);
  // Moved or zoomed by the keys, keeping the stretch inside the recording.
  void PanBy(double spans);
  void ZoomBy(double factor);
  void ShowEnd(bool last);

  bool raw_;
  std::shared_ptr<Loaded> reading_;  // what the worker reads, until Finish takes it
  std::atomic<bool> stop_{false};
  std::thread worker_;
  std::unique_ptr<RecordingSource> source_;
  std::unique_ptr<RecordingAnalysis> analysis_;
  std::unique_ptr<DetailCache> cache_;
  std::unique_ptr<Waterfall> waterfall_;
  Diagnostics diagnostics_;
  ViewedRecording viewed_;
  QString recordingName_;
  QString recordingPath_;
  OverviewWidget* overview_;
  DetailWidget* detail_;
  EyeWidget* eye_;
  QTreeWidget* frameList_;
  VerdictBand* verdict_;
  QTextEdit* diagnosticsBox_;
  QMenu* recent_;
  QPushButton* repair_;
  QProgressBar* progress_;
  QLabel* status_;
  QLabel* readout_;
};
