#pragma once

#include <cstddef>
#include <cstdint>

// Room for a progress line with the largest counts.
constexpr std::size_t kProgressLineSize = 80;

// The line printed for every block, as "%4lld. Block: %4u Bytes (gesamt
// %6lld Bytes)\r\n" would print it (minimum widths, right-aligned), formatted
// by hand because it is printed tens of thousands of times a minute of
// audio. Returns the line, ending in a zero.
const char* FormatProgressLine(char (&line)[kProgressLineSize], std::uint64_t blockNumber,
                               std::uint32_t bytesRead, std::uint64_t total);
