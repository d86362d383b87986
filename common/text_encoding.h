#pragma once

#include <string>

// Between the window's UTF-16 text and the UTF-8 of the process layer.
// File names are bytes that need not be UTF-8 (Latin-1 names from old
// archives), and must come back as they were: a byte that is no part of a
// well-formed UTF-8 sequence becomes the unpaired surrogate U+DC80 to
// U+DCFF that carries it, and that surrogate becomes the byte again. Any
// other unpaired surrogate, which no UTF-8 can carry, becomes U+FFFD.
std::string Utf8(const std::u16string& text);
std::u16string Utf16(const std::string& text);
