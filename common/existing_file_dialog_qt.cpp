#include "common/existing_file_dialog_qt.h"

#include <QMessageBox>

#include "common/shown_file_name.h"
#include "common/text_encoding.h"

ExistingFileDialog::ExistingFileDialog(QWidget* parent, const QString& caption)
    : QFileDialog(parent, caption) {
  setAcceptMode(AcceptOpen);
  // Qt's own check that the file exists would look for the shown text,
  // U+FFFD and all; ChooseFile checks instead.
  setFileMode(AnyFile);
}

QString ExistingFileDialog::ChooseFile() {
  while (exec() == Accepted && !selectedFiles().isEmpty()) {
    const ShownFile file = FileOfShownPath(selectedFiles().first().toStdU16String());
    if (file.refusal.empty()) return QString::fromStdU16String(Utf16(file.path));
    QMessageBox::warning(parentWidget(), windowTitle(),
                         QString::fromStdU16String(Utf16(file.refusal)));
  }
  return {};
}
