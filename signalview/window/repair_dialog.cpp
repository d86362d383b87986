#include "signalview/window/repair_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text_encoding.h"

RepairDialog::RepairDialog(const QString& recording, bool raw, const SampleFile& samples,
                           const RepairBasis& basis, const Diagnostics& diagnostics,
                           std::function<void(const QString&)> openRepaired, QWidget* parent)
    : QDialog(parent), recording_(recording), openRepaired_(std::move(openRepaired)) {
  setWindowTitle(QStringLiteral("Repair %1").arg(QFileInfo(recording).fileName()));
  progress_ = new QProgressBar;
  progress_->setRange(0, 1000);
  table_ = new QPlainTextEdit;
  table_->setObjectName(QStringLiteral("repair_table"));
  table_->setReadOnly(true);
  table_->setLineWrapMode(QPlainTextEdit::NoWrap);
  table_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  status_ = new QLabel(QStringLiteral("Trying corrections through the Demodulator's stages ..."));
  auto* const buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  save_ = buttons->addButton(QStringLiteral("Save repaired recording..."),
                             QDialogButtonBox::AcceptRole);
  save_->setObjectName(QStringLiteral("save_repair"));
  save_->setEnabled(false);
  connect(save_, &QPushButton::clicked, this, [this] { ChooseTarget(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* const layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(progress_);
  layout->addWidget(table_, 1);
  layout->addWidget(buttons);
  resize(980, 560);

  search_ = std::make_unique<RepairSearch>(
      Utf8(recording.toStdU16String()), raw, samples, basis, diagnostics, [this] {
        QMetaObject::invokeMethod(this, [this] { SearchChanged(); }, Qt::QueuedConnection);
      });
}

void RepairDialog::SearchChanged() {
  if (searched_) return;
  // Once done, the table is the final one.
  const bool done = search_->done();
  const std::string table = search_->Table();
  if (table != shownTable_) {
    shownTable_ = table;
    table_->setPlainText(QString::fromStdString(table));
  }
  progress_->setValue(static_cast<int>(search_->progress() * 1000));
  if (done) Found();
}

void RepairDialog::Found() {
  searched_ = true;
  progress_->setVisible(false);
  if (!search_->found()) {
    status_->setText(QString::fromStdString(search_->message()));
    return;
  }
  status_->setText(search_->chosen()
                       ? QStringLiteral("Save the chosen recording to compare it with this one.")
                       : QStringLiteral("No correction gives more frames."));
  save_->setEnabled(search_->chosen());
}

QString RepairDialog::table() const { return table_->toPlainText(); }

bool RepairDialog::canSave() const { return save_->isEnabled(); }

void RepairDialog::ChooseTarget() {
  const QFileInfo original(recording_);
  const QString target = QFileDialog::getSaveFileName(
      this, QStringLiteral("Save repaired recording"),
      original.dir().filePath(original.completeBaseName() + QStringLiteral("-repaired.wav")),
      QStringLiteral("WAV files (*.wav)"));
  if (!target.isEmpty()) Save(target);
}

bool RepairDialog::Save(const QString& target) {
  std::string message;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool saved = search_->Save(Utf8(target.toStdU16String()), &message);
  QApplication::restoreOverrideCursor();
  if (!saved) {
    status_->setText(QString::fromStdString(message));
    return false;
  }
  status_->setText(QStringLiteral("Saved to %1.").arg(target));
  if (openRepaired_) openRepaired_(target);
  return true;
}
