// Paths between UTF-16 and UTF-8. The input is read both ways: as UTF-8
// bytes, and as UTF-16 code units (little-endian pairs, an odd last byte
// left out). Any bytes must round-trip exactly; in UTF-8, each byte that is
// no part of a well-formed sequence must become the one surrogate U+DC00
// plus the byte that carries it, and the sequences around it must decode
// unchanged; in UTF-16, each unpaired surrogate but those carrying a byte
// must become U+FFFD, the bytes made must round-trip, and without carried
// bytes they must be well-formed UTF-8.
// Reads past the input's end are caught by the library's bounds checks and
// the sanitizers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text_encoding.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The length of the well-formed UTF-8 sequence that `bytes` starts with, 0
// if none. Written from the standard's table of well-formed byte sequences
// (lead byte, range of the second byte, then continuation bytes) rather
// than by decoding, so that it does not share the decoder's reasoning.
std::size_t WellFormedLength(const std::string& bytes, std::size_t at) {
  struct Row {
    unsigned char leadLow, leadHigh, secondLow, secondHigh;
    std::size_t length;
  };
  static constexpr Row kRows[] = {
      {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
  for (const Row& row : kRows) {
    if (byte(0) < row.leadLow || byte(0) > row.leadHigh) continue;
    if (at + row.length > bytes.size()) return 0;
    if (row.length == 1) return 1;
    if (byte(1) < row.secondLow || byte(1) > row.secondHigh) return 0;
    for (std::size_t k = 2; k < row.length; ++k) {
      if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    }
    return row.length;
  }
  return 0;
}

bool IsWellFormedUtf8(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = WellFormedLength(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool IsOneCodePoint(const std::u16string& units) {
  if (units.size() == 1) return !IsHighSurrogate(units[0]) && !IsLowSurrogate(units[0]);
  return units.size() == 2 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1]);
}

void CheckAsUtf8(const std::string& bytes) {
  std::u16string expected;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = WellFormedLength(bytes, at);
    if (length == 0) {
      expected += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[at]));
      ++at;
      continue;
    }
    const std::string sequence = bytes.substr(at, length);
    const std::u16string decoded = Utf16(sequence);
    Require(IsOneCodePoint(decoded), "a well-formed sequence decodes to one code point");
    Require(Utf8(decoded) == sequence, "a well-formed sequence, decoded and encoded again");
    expected += decoded;
    at += length;
  }
  const std::u16string decoded = Utf16(bytes);
  Require(decoded == expected, "each byte outside a well-formed sequence is carried alone");
  Require(Utf8(decoded) == bytes, "any bytes, decoded and encoded again");
}

bool IsCarriedByte(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

void CheckAsUtf16(const std::u16string& units) {
  std::u16string expected = units;
  bool carries = false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (IsHighSurrogate(expected[i]) && i + 1 < expected.size() &&
        IsLowSurrogate(expected[i + 1])) {
      ++i;
    } else if (IsCarriedByte(expected[i])) {
      carries = true;
    } else if (IsHighSurrogate(expected[i]) || IsLowSurrogate(expected[i])) {
      expected[i] = kReplacement;
    }
  }
  const std::string encoded = Utf8(units);
  Require(Utf8(Utf16(encoded)) == encoded, "the bytes made, decoded and encoded again");
  if (carries) return;
  Require(IsWellFormedUtf8(encoded), "UTF-16 that carries no byte encodes to well-formed UTF-8");
  Require(Utf16(encoded) == expected,
          "UTF-16 encoded and decoded again, each unpaired surrogate as U+FFFD");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckAsUtf8(std::string(reinterpret_cast<const char*>(data), size));

  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  CheckAsUtf16(units);
  return 0;
}
