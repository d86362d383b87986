#pragma once

#include <QStringList>

#include "shell/core/window_port.h"

class QWidget;

// The file types of a "description|pattern|..." filter as Qt's dialog takes
// them: "description (pattern)" each.
QStringList QtNameFilters(const QString& filter);

// True when the current folder is the working folder that the desktop
// menu's launcher gives Brannock: $XDG_DATA_HOME/brannock, by default
// ~/.local/share/brannock.
bool InMenuWorkingFolder();

// The folder the Open dialog begins in. In the menu's working folder, which
// is hidden and which the user never chose, it is the folder of the
// recording chosen last, else the home folder; elsewhere "": Qt's own
// start, the current folder.
QString OpenDialogStartFolder(bool inMenuWorkingFolder, const QString& lastRecordingFolder,
                              const QString& homeFolder);

// The Open dialog of the Qt toolkit. `selectedFile` is the window's
// recording chosen last, which a cancelled dialog empties.
class QtOpenFileDialog final : public OpenDialog {
 public:
  QtOpenFileDialog(QWidget* parent, const std::u16string& selectedFile)
      : parent_(parent), selectedFile_(selectedFile) {}

  std::u16string ShowOpen(const std::u16string& fileName, const std::u16string& filter,
                          std::int32_t filterIndex) override;

 private:
  QWidget* parent_;
  const std::u16string& selectedFile_;
  QString lastRecordingFolder_;  // kept past a cancelled dialog
};
