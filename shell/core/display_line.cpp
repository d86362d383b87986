#include "shell/core/display_line.h"

namespace {

struct Field {
  std::size_t column;  // the first column is 1
  std::size_t length;
  const char16_t* follower;
};

constexpr const char16_t* kSeparator = u" | ";

constexpr Field kFields[] = {
    {87, 8, kSeparator},    // frame number
    {23, 3, u""},           // END or CUT, run together with the offset
    {163, 10, kSeparator},  // offset in the file
    {135, 13, kSeparator},  // length
    {424, 11, kSeparator},  // checksum
    {32, 35, u"\r\n"},      // first bytes in hex
};

}  // namespace

std::u16string BuildDisplayLine(const std::u16string& beaconLine) {
  std::u16string display;
  display.reserve(96);
  for (const Field& field : kFields) {
    const std::size_t first = field.column - 1;
    if (first < beaconLine.size()) display.append(beaconLine, first, field.length);
    display += field.follower;
  }
  return display;
}
