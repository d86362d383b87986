#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "signalview/analysis/diagnostics.h"
#include "signalview/repair/repair.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The Repair action: runs the search for a correction of the recording in
// the background with a progress bar, shows the table of candidates, and
// saves the chosen one; `openRepaired` then shows the saved file beside the
// recording.
class RepairDialog : public QDialog {
 public:
  // `samples`: what the window's analysis read of the recording, shared.
  RepairDialog(const QString& recording, bool raw, const SampleFile& samples,
               const RepairBasis& basis, const Diagnostics& diagnostics,
               std::function<void(const QString&)> openRepaired, QWidget* parent);
  ~RepairDialog() override;

  bool searching() const { return !searched_; }
  QString table() const;
  bool canSave() const;
  // Writes the chosen candidate to `target`; false with the reason shown.
  bool Save(const QString& target);

 private:
  void Found(std::shared_ptr<RepairFindings> findings, const QString& message);
  void ChooseTarget();

  QString recording_;
  RepairReadings readings_;
  std::shared_ptr<RepairFindings> findings_;
  bool searched_ = false;
  std::atomic<bool> stop_{false};
  std::thread worker_;
  std::function<void(const QString&)> openRepaired_;
  QProgressBar* progress_;
  QPlainTextEdit* table_;
  QLabel* status_;
  QPushButton* save_;
};
