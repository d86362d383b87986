#include "shell/qt/open_file_dialog.h"

#include <QDir>
#include <QFileDialog>

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList nameFilters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    nameFilters.append(parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
  }
  return nameFilters;
}

std::u16string QtOpenFileDialog::ShowOpen(const std::u16string& fileName,
                                          const std::u16string& filter, std::int32_t filterIndex) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The list shows the descriptions alone, as they were written.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const QStringList nameFilters = QtNameFilters(QString::fromStdU16String(filter));
  dialog.setNameFilters(nameFilters);
  dialog.selectNameFilter(nameFilters.value(filterIndex - 1));
  dialog.selectFile(QString::fromStdU16String(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return QDir::toNativeSeparators(dialog.selectedFiles().first()).toStdU16String();
}
