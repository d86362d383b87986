#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The modal Open dialog of the File menu.
class OpenFileDialog {
 public:
  virtual ~OpenFileDialog() = default;

  // Shows the dialog with `fileName` preset, the file types of `filter`
  // ("description|pattern|description|pattern...") and the `filterIndex`-th
  // of them (from 1) selected. Returns the full path of the chosen file, or
  // "" when the user cancelled.
  virtual QString Show(const QString& fileName, const QString& filter, int filterIndex) = 0;
};

// The file types of a "description|pattern|..." filter as Qt's dialog takes
// them: "description (pattern)" each.
QStringList QtNameFilters(const QString& filter);

// The Open dialog of the Qt toolkit.
class QtOpenFileDialog final : public OpenFileDialog {
 public:
  explicit QtOpenFileDialog(QWidget* parent) : parent_(parent) {}

  QString Show(const QString& fileName, const QString& filter, int filterIndex) override;

 private:
  QWidget* parent_;
};
