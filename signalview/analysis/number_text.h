#pragma once

#include <cstdio>
#include <string>

// Up to four numbers put into text as printf's `format` says; the figures
// and the sentences of the diagnostics are made with it.
inline std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}
