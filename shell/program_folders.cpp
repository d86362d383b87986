#include "program_folders.h"

#include <QCoreApplication>
#include <QDir>

QStringList ProgramFolders() {
  QStringList folders{QCoreApplication::applicationDirPath()};
  const QStringList path =
      qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
  for (const QString& folder : path) {
    if (QDir::isAbsolutePath(folder)) folders.append(folder);
  }
  return folders;
}
