#pragma once

#include <string>

// Names and text between the programs' own UTF-8 and the UTF-16 of the
// Windows calls. Whatever cannot be carried over (a broken UTF-8 sequence,
// an unpaired surrogate) becomes U+FFFD.
std::wstring ToUtf16(const std::string& text);
std::string FromUtf16(const std::wstring& text);
