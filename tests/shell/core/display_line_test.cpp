// The display line cut out of a line of beacon.txt.

#include "shell/core/display_line.h"

#include <gtest/gtest.h>

#include "tests/shell/core/fake_window.h"

namespace {

// A line of 440 columns with a field at each column the display takes, and
// blanks between, so that a field cut one column off shows.
std::string FullLine() {
  std::string line(440, ' ');
  const auto place = [&line](std::size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
  };
  place(23, "END");
  place(32, "7E AA 92 01 02 03 40 80 55 7E 11 22");
  place(87, "00000042");
  place(135, "     10 bytes");
  place(163, "0000001234");
  place(424, "CRC-16 592F");
  return line;
}

struct DisplayCase {
  const char* name;
  std::string line;
  std::string display;
};

TEST(DisplayLine, FieldsTakeTheColumnsTheLineHas) {
  const DisplayCase cases[] = {
      {"440 columns", FullLine(),
       "00000042 | END0000001234 |      10 bytes | CRC-16 592F | 7E AA 92 01 02 03 40 80 55 7E "
       "11 22\r\n"},
      {"434 columns", FullLine().substr(0, 434),
       "00000042 | END0000001234 |      10 bytes | CRC-16 592F | 7E AA 92 01 02 03 40 80 55 7E "
       "11 22\r\n"},
      {"433 columns", FullLine().substr(0, 433),
       "00000042 | END0000001234 |      10 bytes | CRC-16 592 | 7E AA 92 01 02 03 40 80 55 7E 11 "
       "22\r\n"},
      {"86 columns", FullLine().substr(0, 86),
       " | END |  |  | 7E AA 92 01 02 03 40 80 55 7E 11 22\r\n"},
      {"ends inside the first bytes", FullLine().substr(0, 40), " | END |  |  | 7E AA 92 \r\n"},
      {"empty", "", " |  |  |  | \r\n"},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(U8(BuildDisplayLine(U16(c.line))), c.display) << c.name;
  }
}

}  // namespace
