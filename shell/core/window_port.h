#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// What Brannock's run logic sees of its window. Each front end (the Qt one
// on Linux, the Win32 one on Windows) implements these classes over its own
// controls; the handlers, AddText and the decoding run reach the window
// through them alone and name no toolkit.
//
// Text is UTF-16 (std::u16string) throughout: Qt's strings and Win32's wide
// strings are UTF-16, so every path either system hands over arrives
// unchanged. The process layer takes UTF-8; the run converts at that border.
//
// Every call happens on the window's thread, inside one of the handlers of
// form1_handlers.h. The front end keeps these objects alive as long as the
// Form1Context that holds them.

// A log colour: red in the low byte, green in the next, blue in the third.
using TColor = std::uint32_t;
constexpr TColor kBlack = 0;
constexpr TColor kBlue = 16711680;  // 0xFF0000
constexpr TColor kRed = 255;

// The coloured log box, RichTextBox1.
//
// Positions and lengths count the box's characters, in which a line break
// is ONE character: CR LF, a lone CR and a lone LF each become a single
// break when they are inserted, as in RichEdit (which keeps a CR) and in
// Qt's text document (which keeps a paragraph separator). Position 0 lies
// before the first character.
class RichTextBox {
 public:
  virtual ~RichTextBox() = default;

  // The start of the selection, which is the insertion point when nothing
  // is selected; the smaller end of a selection made backwards.
  virtual std::int32_t SelStart() const = 0;

  // Puts the insertion point at `start` and selects nothing.
  virtual void SetSelStart(std::int32_t start) = 0;

  // Selects `length` characters from the selection start on (0: nothing).
  virtual void SetSelLength(std::int32_t length) = 0;

  // Replaces the selection with `text`, as plain text (no markup is read
  // from it), and leaves the insertion point right behind the inserted
  // text with nothing selected.
  virtual void SetSelText(const std::u16string& text) = 0;

  // Gives the selected characters that colour. With nothing selected no
  // character changes.
  virtual void SetSelColour(TColor colour) = 0;

  // Replaces the whole text; the insertion point goes to its start.
  virtual void SetText(const std::u16string& text) = 0;
};

// The result box, Text2: plain multi-line text.
class TextBox {
 public:
  virtual ~TextBox() = default;

  // Replaces the whole text; the insertion point goes to its start.
  virtual void SetText(const std::u16string& text) = 0;

  // Replaces the selection (at the insertion point: nothing) with `text`
  // and leaves the insertion point right behind it. Lines end in CR LF.
  virtual void SetSelText(const std::u16string& text) = 0;
};

// The modal Open dialog, CommonDialog1.
class OpenDialog {
 public:
  virtual ~OpenDialog() = default;

  // Shows the dialog with the file name `fileName` preset, the file types
  // of `filter` ("description|pattern|description|pattern...") and the
  // `filterIndex`-th of them (counted from 1) selected. Returns the full
  // path of the chosen file, or "" when the user cancelled.
  virtual std::u16string ShowOpen(const std::u16string& fileName, const std::u16string& filter,
                                  std::int32_t filterIndex) = 0;
};

// The window as a whole.
class WindowPort {
 public:
  virtual ~WindowPort() = default;

  virtual RichTextBox& RichTextBox1() = 0;
  virtual TextBox& Text2() = 0;
  virtual OpenDialog& CommonDialog1() = 0;

  // Handles the window events that are pending or arrive within `slice`,
  // then returns; it waits for events rather than spinning. A handler may
  // be entered from here (a drop, a menu command, the window closing).
  virtual void HandleWindowEvents(std::chrono::milliseconds slice) = 0;

  // Ends the program: once the current handler has returned, no further
  // event is handled and the program exits with code 0.
  virtual void Exit() = 0;
};
