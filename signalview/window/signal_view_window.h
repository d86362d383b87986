#pragma once

#include <QMainWindow>

#include "signalview/window/recording_reader.h"
#include "signalview/window/shown_recording.h"
#include "signalview/window/views.h"

class QLabel;
class QMenu;
class QTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class VerdictBand;

// The window: the verdict on top, then the overview, the detail view with
// the eye diagram beside it, the frame list and the figures of one
// recording. Opening one reads it on a worker thread (RecordingReader)
// while the window shows the progress; what it shows and how that moves is
// ShownRecording's.
class SignalViewWindow : public QMainWindow {
 public:
  explicit SignalViewWindow(bool raw);
  ~SignalViewWindow() override;

  // Starts reading a recording; one still being read is given up.
  void OpenRecording(const QString& path, bool raw);

  bool loading() const { return reader_.reading(); }
  const ViewRange& view() const { return shown_.view(); }
  const ViewedRecording& viewed() const { return shown_.viewed(); }
  const RecordingAnalysis* analysis() const { return shown_.analysis(); }
  DetailWidget& detail() { return *detail_; }
  const Diagnostics& diagnostics() const { return shown_.diagnostics(); }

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
  void ChooseFile(bool raw);
  // The worker's news, on the window's thread.
  void ReaderChanged();
  void Finish(ReadRecording read);
  void FillLists();
  void Refresh();
  // After a move of the shown stretch: the views again, and the frame
  // list's row on the chosen frame when `chosen`.
  void Moved(bool moved, bool chosen);
  void Repair();
  void CreateMenus();
  void FillRecentMenu();
  void Remember(const QString& path, bool raw);

  bool raw_;
  RecordingReader reader_;
  ShownRecording shown_;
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
