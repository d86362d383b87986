#include "tools/decoder_demo/beacon_line.h"

#include <algorithm>

#include "tools/decoder_demo/crc16.h"
#include "tools/decoder_demo/frame_end.h"

namespace {

constexpr std::size_t kHeadBytes = 12;
constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& text, std::uint8_t byte) {
  text += kHexDigits[byte >> 4];
  text += kHexDigits[byte & 0x0F];
}

// value in exactly `width` digits, padded on the left with `pad`.
std::string Decimal(std::uint64_t value, std::size_t width, char pad) {
  std::string digits = std::to_string(value);
  if (digits.size() > width) return std::string(width, '9');
  return std::string(width - digits.size(), pad) + digits;
}

// Puts text at the 1-based column.
void Place(std::string& line, std::size_t column, const std::string& text) {
  line.replace(column - 1, text.size(), text);
}

}  // namespace

std::string BeaconLine(const std::vector<std::uint8_t>& data, const FrameSpan& frame,
                       std::size_t number) {
  const std::uint8_t* bytes = data.data() + frame.offset;

  std::string head;
  for (std::size_t i = 0; i < std::min(frame.length, kHeadBytes); ++i) {
    if (i > 0) head += ' ';
    AppendHex(head, bytes[i]);
  }

  const std::uint16_t crc = Crc16CcittFalse(bytes, frame.length);
  std::string crcText = "CRC-16 ";
  AppendHex(crcText, static_cast<std::uint8_t>(crc >> 8));
  AppendHex(crcText, static_cast<std::uint8_t>(crc & 0xFF));

  std::string line(kBeaconLineFieldColumns, ' ');
  Place(line, 23, FrameIsClosed(bytes, frame.length) ? "END" : "CUT");
  Place(line, 32, head);
  Place(line, 87, Decimal(number, 8, '0'));
  Place(line, 135, Decimal(frame.length, 7, ' ') + " bytes");
  Place(line, 163, Decimal(frame.offset, 10, '0'));
  Place(line, 424, crcText);

  line.reserve(line.size() + 1 + 2 * frame.length + 2);
  line += ' ';
  for (std::size_t i = 0; i < frame.length; ++i) AppendHex(line, bytes[i]);
  line += "\r\n";
  return line;
}
