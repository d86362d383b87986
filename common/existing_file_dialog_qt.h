#pragma once

#include <QFileDialog>

// The Open dialog of both Qt windows. Qt's own dialog lists a name that is
// no UTF-8 with U+FFFD for its bytes and then refuses it as not found; this
// one takes the chosen text to the file it stands for (shown_file_name), or
// says why there is none and lets the user choose again. Everything else is
// Qt's dialog as it stands: filters, the folder it begins in, the desktop's
// own dialog where there is one.
class ExistingFileDialog final : public QFileDialog {
 public:
  explicit ExistingFileDialog(QWidget* parent, const QString& caption = QString());

  // The file chosen, its bytes carried as text_encoding carries them; ""
  // when the dialog was cancelled.
  QString ChooseFile();
};
