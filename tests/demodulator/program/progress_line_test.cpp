#include "demodulator/program/progress_line.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

namespace {

// The hand-made line equals the printf form, widths overflowing included,
// and a total beyond the 32-bit range is shown as it is.
TEST(ProgressLine, MatchesThePrintfForm) {
  struct Case {
    std::uint64_t block;
    std::uint32_t bytes;
    std::uint64_t total;
  };
  const Case cases[] = {
      {1, 1024, 1024},     {3, 452, 2500},
      {2, 3, 1027},        {9999, 1024, 999999},
      {10000, 1, 1000000}, {2097152, 1024, 2147483648u},
      {1, 0, 0},           {123456789, 17, 5000000000u},
  };
  for (const Case& c : cases) {
    char expected[kProgressLineSize];
    std::snprintf(expected, sizeof expected,
                  "%4" PRIu64 ". Block: %4" PRIu32 " Bytes (gesamt %6" PRIu64 " Bytes)\r\n",
                  c.block, c.bytes, c.total);
    char line[kProgressLineSize];
    EXPECT_STREQ(FormatProgressLine(line, c.block, c.bytes, c.total), expected);
  }
}

}  // namespace
