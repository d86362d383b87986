#include "add_text.h"

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QColor ToQColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

void AddText(QTextEdit& rtfBox, QString strText, TColor tColor) {
  QTextCursor cursor = rtfBox.textCursor();
  const int start = cursor.selectionStart();
  cursor.setPosition(start);
  cursor.insertText(strText);
  // The box keeps CR LF, a lone CR and a lone LF each as one paragraph
  // break, a single character of its own. The inserted text therefore spans
  // what the cursor moved over, which is shorter than strText by one for
  // every CR LF; all positions here count the box's characters.
  const int end = cursor.position();
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  QTextCharFormat color;
  color.setForeground(ToQColor(tColor));
  cursor.mergeCharFormat(color);
  cursor.setPosition(end);
  rtfBox.setTextCursor(cursor);
}
