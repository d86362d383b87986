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

  // The window's samples are shared here, before the window may open
  // another recording.
  std::string described;
  const bool shared = readings_.Describe(Utf8(recording.toStdU16String()), raw, diagnostics.label,
                                         samples, &described);
  worker_ = std::thread([this, shared, described, basis, diagnostics] {
    std::string message = described;
    std::shared_ptr<RepairFindings> findings;
    if (shared) {
      findings = std::make_shared<RepairFindings>(PlanRepair(basis, diagnostics, readings_));
      const QString plan = QString::fromStdString(RepairTable(*findings, readings_));
      QMetaObject::invokeMethod(
          this, [this, plan] { table_->setPlainText(plan); }, Qt::QueuedConnection);
      if (!readings_.Make(findings->candidates, &message)) findings.reset();
    }
    if (findings) {
      RunRepair(*findings, readings_, [this](double share) {
        QMetaObject::invokeMethod(
            this, [this, share] { progress_->setValue(static_cast<int>(share * 1000)); },
            Qt::QueuedConnection);
        return !stop_;
      });
    }
    if (stop_) return;
    QMetaObject::invokeMethod(
        this, [this, findings, message] { Found(findings, QString::fromStdString(message)); },
        Qt::QueuedConnection);
  });
}

// Its SoX runs end at once and the search stops at its next look, so the
// window hardly waits for the worker.
RepairDialog::~RepairDialog() {
  stop_ = true;
  readings_.Stop();
  if (worker_.joinable()) worker_.join();
}

void RepairDialog::Found(std::shared_ptr<RepairFindings> findings, const QString& message) {
  searched_ = true;
  progress_->setVisible(false);
  if (!findings) {
    status_->setText(message);
    return;
  }
  findings_ = std::move(findings);
  table_->setPlainText(QString::fromStdString(RepairTable(*findings_, readings_)));
  status_->setText(findings_->chosen
                       ? QStringLiteral("Save the chosen recording to compare it with this one.")
                       : QStringLiteral("No correction gives more frames."));
  save_->setEnabled(findings_->chosen.has_value());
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
  const bool saved =
      WriteRepair(*findings_, readings_, Utf8(target.toStdU16String()),
                  Utf8(recording_.toStdU16String()), &message);
  QApplication::restoreOverrideCursor();
  if (!saved) {
    status_->setText(QString::fromStdString(message));
    return false;
  }
  status_->setText(QStringLiteral("Saved to %1.").arg(target));
  if (openRepaired_) openRepaired_(target);
  return true;
}
