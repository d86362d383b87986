#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>

// Runs `open`, which shows an Open dialog, and answers it as a user would:
// the first dialog chooses `shown`, the text that the dialog shows for the
// file, and any dialog after that, or after a message box, is cancelled;
// every message box on the way is noted and closed. The answers are queued,
// so that what an answer brings up is answered too.
inline QStringList AnswerOpenDialog(const QString& shown, const std::function<void()>& open) {
  QStringList messages;
  int dialogs = 0;
  QFileDialog* answered = nullptr;  // the dialog answered while it shows
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QFileDialog* dialog = nullptr;
    for (QWidget* const widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible()) continue;
      if (auto* const box = qobject_cast<QMessageBox*>(widget)) {
        if (box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        messages.append(box->text());
        answered = nullptr;
        QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
        return;
      }
      if (auto* const found = qobject_cast<QFileDialog*>(widget)) dialog = found;
    }
    if (dialog == answered) return;
    answered = dialog;
    if (dialog == nullptr) return;
    if (++dialogs == 1) {
      // Typed into the name box, as selectFile leaves a box that has the
      // focus as it was.
      dialog->setDirectory(QFileInfo(shown).absolutePath());
      auto* const name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name != nullptr) name->setText(QFileInfo(shown).fileName());
      QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    } else {
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }
  });
  poll.start(10);
  open();
  return messages;
}
