#pragma once

#include <string>

#include "shell/core/window_port.h"

// Inserts `strText` as plain text at the box's insertion point in colour
// `tColor`, leaving the insertion point right behind it. A selection the
// user made is not replaced: the text goes in before it and nothing is
// selected afterwards. An empty text leaves the box's text as it is.
void AddText(RichTextBox& rtfBox, std::u16string strText, TColor tColor);
