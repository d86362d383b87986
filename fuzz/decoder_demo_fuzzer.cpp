// Arbitrary bytes as raw beacon data, through the stand-in decoder's whole
// work. Its beacon.txt must describe the data: one CR LF line per frame,
// numbered in order; the frames, read back from the lines' offsets,
// lengths and hex, lie one after another from the first sync word to the
// end of the data, each beginning with the sync word and holding no other.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tools/decoder_demo/beacon_text.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

bool SyncWordAt(const Bytes& data, std::size_t at) {
  return at + 3 <= data.size() && data[at] == 0x7E && data[at + 1] == 0xAA && data[at + 2] == 0x92;
}

// Columns first to last, counted from 1.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1);
}

std::size_t Number(const std::string& text) {
  std::size_t value = 0;
  for (const char c : text) {
    if (c == ' ') continue;
    Require(c >= '0' && c <= '9', "a number field holds digits");
    value = 10 * value + static_cast<std::size_t>(c - '0');
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  Require(false, "the frame's hex holds hex digits");
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const Bytes data(bytes, bytes + size);
  std::ostringstream text;
  WriteBeaconText(data, text);
  const std::string beaconText = text.str();

  std::size_t expectedOffset = 0;
  while (expectedOffset < data.size() && !SyncWordAt(data, expectedOffset)) ++expectedOffset;
  std::size_t number = 0;
  for (std::size_t at = 0; at < beaconText.size();) {
    const std::size_t end = beaconText.find("\r\n", at);
    Require(end != std::string::npos, "every line ends in CR LF");
    const std::string line = beaconText.substr(at, end - at);
    at = end + 2;
    ++number;

    Require(line.size() >= 441 && line[440] == ' ', "the fixed columns and a blank");
    const std::size_t offset = Number(Columns(line, 163, 172));
    const std::size_t length = Number(Columns(line, 135, 141));
    Require(Number(Columns(line, 87, 94)) == number, "frames numbered in order");
    Require(Columns(line, 142, 147) == " bytes", "the length's unit");
    const std::string closing = Columns(line, 23, 25);
    Require(closing == "END" || closing == "CUT", "END or CUT");
    Require(Columns(line, 424, 430) == "CRC-16 ", "the checksum's label");

    Require(offset == expectedOffset && length >= 3 && offset + length <= data.size(),
            "each frame right after the one before, inside the data");
    Require(SyncWordAt(data, offset), "a frame begins with the sync word");
    for (std::size_t k = 1; k < length; ++k) {
      Require(!SyncWordAt(data, offset + k), "no sync word inside a frame");
    }
    const std::string hex = line.substr(441);
    Require(hex.size() == 2 * length, "the whole frame in hex");
    for (std::size_t k = 0; k < length; ++k) {
      Require(HexDigit(hex[2 * k]) * 16 + HexDigit(hex[2 * k + 1]) == data[offset + k],
              "the frame's bytes");
    }
    expectedOffset = offset + length;
  }
  Require(expectedOffset == data.size(), "the frames reach the end of the data");
  return 0;
}
