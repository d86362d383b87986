#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "signalview/window/repair_search.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The Repair action: runs the search for a correction of the recording in
// the background (RepairSearch) with a progress bar, shows the table of
// candidates, and saves the chosen one; `openRepaired` then shows the saved
// file beside the recording.
class RepairDialog : public QDialog {
 public:
  // `samples`: what the window's analysis read of the recording, shared.
  RepairDialog(const QString& recording, bool raw, const SampleFile& samples,
               const RepairBasis& basis, const Diagnostics& diagnostics,
               std::function<void(const QString&)> openRepaired, QWidget* parent);
  bool searching() const { return !searched_; }
  QString table() const;
  bool canSave() const;
  // Writes the chosen candidate to `target`; false with the reason shown.
  bool Save(const QString& target);

 private:
  // The search's news, on the dialog's thread.
  void SearchChanged();
  void Found();
  void ChooseTarget();

  QString recording_;
  bool searched_ = false;
  std::string shownTable_;
  std::function<void(const QString&)> openRepaired_;
  QProgressBar* progress_;
  QPlainTextEdit* table_;
  QLabel* status_;
  QPushButton* save_;
  std::unique_ptr<RepairSearch> search_;  // last: it ends before the widgets go
};
