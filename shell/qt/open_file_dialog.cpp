#include "shell/qt/open_file_dialog.h"

#include <QDir>
#include <QFileInfo>

#include "common/existing_file_dialog_qt.h"

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList nameFilters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    nameFilters.append(parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
  }
  return nameFilters;
}

bool InMenuWorkingFolder() {
  QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
  if (!QDir::isAbsolutePath(dataHome)) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
  const QString workingFolder = QFileInfo(dataHome + QStringLiteral("/brannock")).canonicalFilePath();
  return !workingFolder.isEmpty() && workingFolder == QDir::current().canonicalPath();
}

QString OpenDialogStartFolder(bool inMenuWorkingFolder, const QString& lastRecordingFolder,
                              const QString& homeFolder) {
  if (!inMenuWorkingFolder) return {};
  return lastRecordingFolder.isEmpty() ? homeFolder : lastRecordingFolder;
}

std::u16string QtOpenFileDialog::ShowOpen(const std::u16string& fileName,
                                          const std::u16string& filter, std::int32_t filterIndex) {
  ExistingFileDialog dialog(parent_);
  // The list shows the descriptions alone, as they were written.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const QStringList nameFilters = QtNameFilters(QString::fromStdU16String(filter));
  dialog.setNameFilters(nameFilters);
  dialog.selectNameFilter(nameFilters.value(filterIndex - 1));
  if (!selectedFile_.empty()) {
    lastRecordingFolder_ = QFileInfo(QString::fromStdU16String(selectedFile_)).absolutePath();
  }
  const QString startFolder =
      OpenDialogStartFolder(InMenuWorkingFolder(), lastRecordingFolder_, QDir::homePath());
  if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
  dialog.selectFile(QString::fromStdU16String(fileName));
  const QString chosen = dialog.ChooseFile();
  if (chosen.isEmpty()) return {};
  lastRecordingFolder_ = QFileInfo(chosen).absolutePath();
  return QDir::toNativeSeparators(chosen).toStdU16String();
}
