#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/decoder_demo/beacon_line.h"
#include "tools/decoder_demo/crc16.h"
#include "tools/decoder_demo/frame_cutter.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  std::istringstream in(hex);
  unsigned value;
  while (in >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

// Columns first to last, counted from 1.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  return line.substr(first - 1, last - first + 1);
}

TEST(Crc16CcittFalse, GivesTheCheckValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc16CcittFalse(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            0x29B1);
}

struct CutCase {
  const char* data;
  std::vector<FrameSpan> frames;
};

TEST(CutFrames, StartsAFrameAtEverySyncWord) {
  const CutCase cases[] = {
      {"", {}},
      {"01 02 7E AA 93", {}},
      {"7E AA 92 01 02 7E 7E AA 92 03", {{0, 6}, {6, 4}}},
      {"55 66 7E AA 92 01", {{2, 4}}},             // bytes before the first sync word are skipped
      {"7E AA 92 01 7E AA 92", {{0, 4}, {4, 3}}},  // sync word at the very end
      {"7E AA 92 01 7E AA", {{0, 6}}},             // a partial sync word is data
      {"7E 7E AA 7E AA 92 AA 92", {{3, 5}}},       // near-misses around a sync word
      {"7E AA 92 7E AA 92", {{0, 3}, {3, 3}}},
  };
  for (const CutCase& c : cases) {
    const std::vector<FrameSpan> frames = CutFrames(Bytes(c.data));
    ASSERT_EQ(frames.size(), c.frames.size()) << c.data;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].offset, c.frames[i].offset) << c.data << ", frame " << i;
      EXPECT_EQ(frames[i].length, c.frames[i].length) << c.data << ", frame " << i;
    }
  }
}

TEST(BeaconLine, PutsEveryFieldAtItsColumns) {
  // Two bytes before the frame, so that the offset is not 0.
  const std::vector<std::uint8_t> data =
      Bytes("00 00 7E AA 92 01 02 03 04 05 06 07 08 09 0A 0B 7E");
  const std::string line = BeaconLine(data, {2, 15}, 3);

  ASSERT_EQ(line.size(), 440u + 1 + 30 + 2);
  EXPECT_EQ(Columns(line, 23, 25), "END");
  EXPECT_EQ(Columns(line, 32, 66), "7E AA 92 01 02 03 04 05 06 07 08 09");
  EXPECT_EQ(Columns(line, 87, 94), "00000003");
  EXPECT_EQ(Columns(line, 135, 147), "     15 bytes");
  EXPECT_EQ(Columns(line, 163, 172), "0000000002");
  EXPECT_EQ(Columns(line, 424, 434), "CRC-16 62B4");
  EXPECT_EQ(line.substr(440), " 7EAA920102030405060708090A0B7E\r\n");

  std::string blanks = line.substr(0, 440);
  for (auto [first, last] :
       {std::pair{23, 25}, {32, 66}, {87, 94}, {135, 147}, {163, 172}, {424, 434}}) {
    blanks.replace(first - 1, last - first + 1, last - first + 1, ' ');
  }
  EXPECT_EQ(blanks, std::string(440, ' '));
}

struct EndCase {
  const char* frame;
  const char* status;
};

TEST(BeaconLine, TellsClosedFramesFromCutOnes) {
  const EndCase cases[] = {
      {"7E AA 92 01 02 7E", "END"}, {"7E AA 92 01 02 03", "CUT"},
      {"7E AA 92 01 E0 07", "END"},                       // the row of six spans two bytes
      {"7E AA 92 01 3F 00", "CUT"},                       // the row of six is not in the last byte
      {"7E AA 92 1F", "END"},                             // the sync word's last bit starts the row
      {"7E AA 92 0F", "CUT"},       {"7E AA 92", "CUT"},  // the row in 7E is too early to count
      {"7E AA 92 FF", "END"},
  };
  for (const EndCase& c : cases) {
    const std::vector<std::uint8_t> frame = Bytes(c.frame);
    const std::string line = BeaconLine(frame, {0, frame.size()}, 1);
    EXPECT_EQ(Columns(line, 23, 25), c.status) << c.frame;
  }
}

TEST(BeaconLine, LeftAlignsTheHeadOfAShortFrame) {
  const std::vector<std::uint8_t> frame = Bytes("7E AA 92 01 02 7E");
  const std::string line = BeaconLine(frame, {0, frame.size()}, 1);
  EXPECT_EQ(Columns(line, 32, 66), "7E AA 92 01 02 7E                  ");
  EXPECT_EQ(Columns(line, 135, 147), "      6 bytes");
  EXPECT_EQ(Columns(line, 424, 434), "CRC-16 4219");
}

// Runs the built program in a fresh folder of its own.
class DecoderDemoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    do {
      folder_ = fs::temp_directory_path() / ("decoder_demo_test_" + std::to_string(random()));
    } while (!fs::create_directory(folder_));
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  static void Write(const char* name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string Read(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // The shell's wait status; `arguments` as the shell reads them.
  static int Run(const std::string& arguments = "") {
    return std::system(("\"" DECODER_DEMO_PATH "\" " + arguments).c_str());
  }

 private:
  fs::path folder_;
  fs::path previous_;
};

TEST_F(DecoderDemoProgram, WritesNothingWhenTheInputIsMissing) {
  EXPECT_NE(Run(), 0);
  EXPECT_FALSE(fs::exists("beacon.txt"));
}

// It takes no arguments: any but --help and --version is refused with exit
// code 2, and nothing is written, even with its input there.
TEST_F(DecoderDemoProgram, RefusesEveryOtherArgument) {
  Write("raw_beacon_data.bin", "\x7E\xAA\x92\x01\x02\x7E");
  for (const char* arguments : {"--bogus", "beacon.txt", "- --help"}) {
    SCOPED_TRACE(arguments);
    const int status = Run(std::string(arguments) + " 2>/dev/null");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_FALSE(fs::exists("beacon.txt"));
  }
}

TEST_F(DecoderDemoProgram, EmptyInputGivesAnEmptyBeaconTxt) {
  Write("raw_beacon_data.bin", "");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Read("beacon.txt"), "");
}

TEST_F(DecoderDemoProgram, WritesOneLinePerFrame) {
  Write("raw_beacon_data.bin", "\x7E\xAA\x92\x01\x02\x7E\x7E\xAA\x92\x03");
  ASSERT_EQ(Run(), 0);
  const std::string text = Read("beacon.txt");
  ASSERT_EQ(text.size(), (440u + 1 + 12 + 2) + (440u + 1 + 8 + 2));
  const std::string first = text.substr(0, 440 + 1 + 12 + 2);
  const std::string second = text.substr(first.size());
  EXPECT_EQ(first.substr(440), " 7EAA9201027E\r\n");
  EXPECT_EQ(Columns(first, 87, 94), "00000001");
  EXPECT_EQ(second.substr(440), " 7EAA9203\r\n");
  EXPECT_EQ(Columns(second, 87, 94), "00000002");
  EXPECT_EQ(Columns(second, 163, 172), "0000000006");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
      << "only the input and beacon.txt";
}

}  // namespace
