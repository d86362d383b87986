#pragma once

#include <QString>
#include <cstdint>

class QTextEdit;

// A log colour: red in the low byte, green in the next, blue in the third.
using TColor = std::uint32_t;
constexpr TColor kBlack = 0;
constexpr TColor kBlue = 16711680;  // 0xFF0000
constexpr TColor kRed = 255;

// Inserts `strText` as plain text at the box's insertion point in colour
// `tColor`, leaving the insertion point right behind it. A selection the
// user made is not replaced: the text goes in before it and nothing is
// selected afterwards. An empty text leaves the box's text as it is.
void AddText(QTextEdit& rtfBox, QString strText, TColor tColor);
