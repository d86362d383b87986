#pragma once

#include <string>

// Between the window's UTF-16 text and the UTF-8 of the process layer. An
// unpaired surrogate, which no UTF-8 can carry, becomes U+FFFD; so does a
// byte that is no part of a well-formed UTF-8 sequence.
std::string Utf8(const std::u16string& text);
std::u16string Utf16(const std::string& text);
