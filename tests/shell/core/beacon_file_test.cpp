// beacon.txt read line by line.

#include "shell/core/beacon_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/temp_folder.h"

using ::testing::ElementsAre;

namespace {

std::vector<std::u16string> ReadLines() {
  BeaconFile file;
  if (!file.Open("beacon.txt")) return {u"(cannot open)"};
  std::vector<std::u16string> lines;
  while (!file.AtEnd()) {
    std::u16string line;
    if (!file.ReadLine(&line)) return {u"(cannot read)"};
    lines.push_back(line);
  }
  return lines;
}

struct LineEndCase {
  const char* name;
  std::string content;
  std::vector<std::u16string> lines;
};

TEST(BeaconFile, LineEnds) {
  // The reader takes the file in chunks of 64 KiB: a CR LF split between
  // two of them is still one line end.
  const std::string longLine(65535, 'x');
  const std::u16string longText(65535, u'x');
  const LineEndCase cases[] = {
      {"empty", "", {}},
      {"CR LF, LF and CR", "a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
      {"last line end", "a\r\n", {u"a"}},
      {"one empty line", "\r\n", {u""}},
      {"CR then CR LF", "\r\r\n", {u"", u""}},
      {"LF CR is two ends", "a\n\rb", {u"a", u"", u"b"}},
      {"CR LF across a chunk", longLine + "\r\ny", {longText, u"y"}},
      {"CR ends a chunk", longLine + "\r", {longText}},
  };
  WorkFolder work;
  for (const LineEndCase& c : cases) {
    WriteText("beacon.txt", c.content);
    EXPECT_EQ(ReadLines(), c.lines) << c.name;
  }
}

// Every byte is one character, so columns count bytes even in a file that
// is not text.
TEST(BeaconFile, BinaryBytesAreOneColumnEach) {
  WorkFolder work;
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') bytes += static_cast<char>(byte);
  }
  WriteText("beacon.txt", bytes);
  const std::vector<std::u16string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 254u);
  EXPECT_EQ(lines[0][253], u'\xFF');
}

TEST(BeaconFile, MissingFileCannotBeOpened) {
  WorkFolder work;
  EXPECT_THAT(ReadLines(), ElementsAre(u"(cannot open)"));
}

// A folder opens for reading here, but every read of it fails.
TEST(BeaconFile, FailingReadIsReported) {
  WorkFolder work;
  ASSERT_EQ(mkdir("beacon.txt", 0700), 0);
  EXPECT_THAT(ReadLines(), ElementsAre(u"(cannot read)"));
}

}  // namespace
