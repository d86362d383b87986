#include "progress_line.h"

#include <cstring>

namespace {

// Appends `value` in decimal, right-aligned in at least `width` columns.
char* AppendNumber(char* out, std::uint64_t value, int width) {
  char digits[20];
  int count = 0;
  // Counts of this size almost always fit 32 bits, whose division is cheaper.
  for (; value > UINT32_MAX; value /= 10) digits[count++] = static_cast<char>('0' + value % 10);
  std::uint32_t rest = static_cast<std::uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  for (int pad = width - count; pad > 0; --pad) *out++ = ' ';
  while (count > 0) *out++ = digits[--count];
  return out;
}

template <std::size_t size>
char* AppendText(char* out, const char (&text)[size]) {
  std::memcpy(out, text, size - 1);
  return out + size - 1;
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
