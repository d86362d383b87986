#include "demodulator/program/progress_line.h"

#include <cstring>

namespace {

// "00" to "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Appends `value` in decimal, right-aligned in at least `width` columns.
char* AppendNumber(char* out, std::uint64_t value, int width) {
  int count = 1;
  for (std::uint64_t rest = value; rest >= 10; rest /= 10) ++count;
  for (int pad = width - count; pad > 0; --pad) *out++ = ' ';
  char* const end = out + count;
  // Written from the right, two digits at a time; counts of this size almost
  // always fit 32 bits, whose division is cheaper.
  char* digit = end;
  for (; value > UINT32_MAX; value /= 10) *--digit = static_cast<char>('0' + value % 10);
  std::uint32_t rest = static_cast<std::uint32_t>(value);
  for (; rest >= 10; rest /= 100) {
    digit -= 2;
    std::memcpy(digit, kDigitPairs + 2 * (rest % 100), 2);
  }
  if (digit != out) *--digit = static_cast<char>('0' + rest);
  return end;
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
