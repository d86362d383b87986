#include "progress_line.h"

namespace {

// Appends `value` in decimal, right-aligned in at least `width` columns.
char* AppendNumber(char* out, std::uint64_t value, int width) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int pad = width - count; pad > 0; --pad) *out++ = ' ';
  while (count > 0) *out++ = digits[--count];
  return out;
}

char* AppendText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

}  // namespace

const char* FormatProgressLine(char (&line)[kProgressLineSize], std::uint64_t blockNumber,
                               std::uint32_t bytesRead, std::uint64_t total) {
  char* out = AppendNumber(line, blockNumber, 4);
  out = AppendText(out, ". Block: ");
  out = AppendNumber(out, bytesRead, 4);
  out = AppendText(out, " Bytes (gesamt ");
  out = AppendNumber(out, total, 6);
  out = AppendText(out, " Bytes)\r\n");
  *out = '\0';
  return line;
}
