// Arbitrary bytes as beacon.txt (binary, no line end, CR only, lines longer
// than the reader's buffer), read as the decoding run reads it: the lines
// must be the file's bytes cut at CR LF, LF and CR, each byte one
// character, with no empty line after a final line end; and each display
// line must hold the six fields of its line, those of their columns that
// the line has, between the separators.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/core/beacon_file.h"
#include "shell/core/display_line.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

// The file's lines, cut the plain way.
std::vector<std::u16string> LinesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\r' || data[i] == '\n') {
      if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(data[i]);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Columns `column` to `column + length - 1` (from 1), as far as the line
// reaches.
std::u16string Field(const std::u16string& line, std::size_t column, std::size_t length) {
  return column - 1 < line.size() ? line.substr(column - 1, length) : std::u16string();
}

std::u16string ExpectedDisplayLine(const std::u16string& line) {
  return Field(line, 87, 8) + u" | " + Field(line, 23, 3) + Field(line, 163, 10) + u" | " +
         Field(line, 135, 13) + u" | " + Field(line, 424, 11) + u" | " + Field(line, 32, 35) +
         u"\r\n";
}

const std::string& FilePath() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/beacon_file_fuzzer-" +
           std::to_string(getpid()) + ".txt";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(FilePath().c_str(), "wb");
  Require(file != nullptr && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
          "the file is written");

  std::vector<std::u16string> lines;
  BeaconFile beacon;
  Require(beacon.Open(FilePath().c_str()), "the file opens");
  while (!beacon.AtEnd()) {
    std::u16string line;
    Require(beacon.ReadLine(&line), "every line reads");
    Require(BuildDisplayLine(line) == ExpectedDisplayLine(line), "the display line");
    lines.push_back(line);
  }
  beacon.Close();
  std::remove(FilePath().c_str());
  Require(lines == LinesOf(data, size), "the lines");
  return 0;
}
