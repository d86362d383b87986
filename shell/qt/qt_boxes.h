#pragma once

#include "shell/core/window_port.h"

class QPlainTextEdit;
class QTextEdit;

// The log box over a QTextEdit. Its document keeps every line break as one
// paragraph separator, one character, as the log box's positions count.
class QtRichTextBox final : public RichTextBox {
 public:
  explicit QtRichTextBox(QTextEdit& box) : box_(box) {}

  std::int32_t SelStart() const override;
  void SetSelStart(std::int32_t start) override;
  void SetSelLength(std::int32_t length) override;
  void SetSelText(const std::u16string& text) override;
  void SetSelColour(TColor colour) override;
  void SetText(const std::u16string& text) override;

 private:
  QTextEdit& box_;
};

// The result box over a QPlainTextEdit.
class QtTextBox final : public TextBox {
 public:
  explicit QtTextBox(QPlainTextEdit& box) : box_(box) {}

  void SetText(const std::u16string& text) override;
  void SetSelText(const std::u16string& text) override;

 private:
  QPlainTextEdit& box_;
};
