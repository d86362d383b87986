#include "display_line.h"

namespace {

struct Field {
  int column;  // the first column is 1
  int length;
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

QString BuildDisplayLine(const QString& beaconLine) {
  QString display;
  display.reserve(96);
  for (const Field& field : kFields) {
    display += beaconLine.mid(field.column - 1, field.length);
    display += QStringView(field.follower);
  }
  return display;
}
