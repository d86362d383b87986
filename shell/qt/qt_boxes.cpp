#include "shell/qt/qt_boxes.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace {

QColor ToQColour(TColor colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The last position lies before the document's closing paragraph
// separator, which no one can select.
int Clamped(const QTextEdit& box, std::int64_t position) {
  const std::int64_t last = box.document()->characterCount() - 1;
  return static_cast<int>(std::clamp<std::int64_t>(position, 0, last));
}

}  // namespace

std::int32_t QtRichTextBox::SelStart() const { return box_.textCursor().selectionStart(); }

void QtRichTextBox::SetSelStart(std::int32_t start) {
  QTextCursor cursor = box_.textCursor();
  cursor.setPosition(Clamped(box_, start));
  box_.setTextCursor(cursor);
}

void QtRichTextBox::SetSelLength(std::int32_t length) {
  QTextCursor cursor = box_.textCursor();
  const int start = cursor.selectionStart();
  cursor.setPosition(start);
  cursor.setPosition(Clamped(box_, std::int64_t{start} + length), QTextCursor::KeepAnchor);
  box_.setTextCursor(cursor);
}

void QtRichTextBox::SetSelText(const std::u16string& text) {
  QTextCursor cursor = box_.textCursor();
  cursor.insertText(QString::fromStdU16String(text));
  box_.setTextCursor(cursor);
}

void QtRichTextBox::SetSelColour(TColor colour) {
  QTextCursor cursor = box_.textCursor();
  if (!cursor.hasSelection()) return;
  QTextCharFormat format;
  format.setForeground(ToQColour(colour));
  cursor.mergeCharFormat(format);
}

void QtRichTextBox::SetText(const std::u16string& text) {
  box_.setPlainText(QString::fromStdU16String(text));
}

void QtTextBox::SetText(const std::u16string& text) {
  box_.setPlainText(QString::fromStdU16String(text));
}

void QtTextBox::SetSelText(const std::u16string& text) {
  QTextCursor cursor = box_.textCursor();
  cursor.insertText(QString::fromStdU16String(text));
  box_.setTextCursor(cursor);
}
