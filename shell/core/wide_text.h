#pragma once

#include <string>

// Windows' wide characters are UTF-16 code units, as the run logic's text
// is: the two convert unit for unit, whatever the text holds.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must be a UTF-16 code unit");

inline std::wstring Wide(const std::u16string& text) { return {text.begin(), text.end()}; }

inline std::u16string FromWide(const std::wstring& text) { return {text.begin(), text.end()}; }
