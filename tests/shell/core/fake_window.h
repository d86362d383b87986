#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "shell/core/window_port.h"

// A log box in memory. Every line break is kept as one '\n', as a real box
// keeps one character for it, and every character has its own colour;
// inserted text has none (kNoColour) until it is coloured.
class FakeRichTextBox final : public RichTextBox {
 public:
  static constexpr TColor kNoColour = 0xFFFFFFFF;

  std::int32_t SelStart() const override { return start_; }
  void SetSelStart(std::int32_t start) override;
  void SetSelLength(std::int32_t length) override;
  void SetSelText(const std::u16string& text) override;
  void SetSelColour(TColor colour) override;
  void SetText(const std::u16string& text) override;

  // Selects from `anchor` to `position`, as a user may, backwards too.
  void Select(std::int32_t anchor, std::int32_t position);

  std::int32_t SelLength() const { return length_; }
  const std::u16string& Text() const { return text_; }

  // Each line as "colour: text", the colour named black, blue, red, none
  // or mixed; an empty line is "".
  std::vector<std::string> Lines() const;

  // Each stretch of one colour as "text/colour".
  std::vector<std::string> Runs() const;

 private:
  std::int32_t Clamped(std::int64_t position) const;

  std::u16string text_;
  std::vector<TColor> colours_;
  std::int32_t start_ = 0;
  std::int32_t length_ = 0;
};

// A result box in memory; text kept exactly as it was given.
class FakeTextBox final : public TextBox {
 public:
  void SetText(const std::u16string& text) override;
  void SetSelText(const std::u16string& text) override;

  const std::u16string& Text() const { return text_; }

  // The lines between CR LFs, UTF-8; the empty one behind the last too.
  std::vector<std::string> Lines() const;

 private:
  std::u16string text_;
  std::size_t caret_ = 0;
};

// An Open dialog that answers at once and remembers how it was set up.
class FakeOpenDialog final : public OpenDialog {
 public:
  std::u16string ShowOpen(const std::u16string& fileName, const std::u16string& filter,
                          std::int32_t filterIndex) override;

  std::u16string answer;
  int shown = 0;
  std::u16string shownFileName;
  std::u16string shownFilter;
  std::int32_t shownFilterIndex = 0;
};

// The window: the boxes, the dialog, and `whileWaiting`, which stands for
// whatever the user does while the run handles window events (it runs on
// every slice; a test that wants it once clears it itself).
class FakeWindow final : public WindowPort {
 public:
  RichTextBox& RichTextBox1() override { return log; }
  TextBox& Text2() override { return results; }
  OpenDialog& CommonDialog1() override { return dialog; }
  void HandleWindowEvents(std::chrono::milliseconds slice) override;
  void Exit() override { ++exits; }

  FakeRichTextBox log;
  FakeTextBox results;
  FakeOpenDialog dialog;
  std::function<void()> whileWaiting;
  int slices = 0;
  int exits = 0;
};

// Test text in UTF-8, the window's in UTF-16.
std::u16string U16(const std::string& text);
std::string U8(const std::u16string& text);
