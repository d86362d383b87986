#pragma once

#include <QStringList>

#include "shell/core/window_port.h"

class QWidget;

// The file types of a "description|pattern|..." filter as Qt's dialog takes
// them: "description (pattern)" each.
QStringList QtNameFilters(const QString& filter);

// The Open dialog of the Qt toolkit.
class QtOpenFileDialog final : public OpenDialog {
 public:
  explicit QtOpenFileDialog(QWidget* parent) : parent_(parent) {}

  std::u16string ShowOpen(const std::u16string& fileName, const std::u16string& filter,
                          std::int32_t filterIndex) override;

 private:
  QWidget* parent_;
};
