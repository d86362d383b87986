#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/program_folders.h"
#include "common/sox_arguments.h"

namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

// The conversion the README gives for doing the chain by hand.
TEST(SoxArgumentsTest, AreTheDocumentedConversion) {
  EXPECT_EQ(
      "sox " + Joined(SoxArguments("recording.wav", "temp.wav")),
      "sox --no-glob recording.wav -t raw -c1 -r48000 -L -S -b 32 -e signed-integer temp.wav");
}

TEST(SoxArgumentsTest, KeepTheRecordingOneArgument) {
  const std::vector<std::string> arguments = SoxArguments("my recording.wav", "out.raw");
  EXPECT_EQ(arguments[0], "--no-glob");
  EXPECT_EQ(arguments[1], "my recording.wav");
  EXPECT_EQ(arguments.back(), "out.raw");
}

// Own folder, then the absolute PATH entries in their order; empty and
// relative entries, which name the current folder or one below it, never.
TEST(ProgramFoldersTest, OwnFolderThenAbsolutePathEntries) {
  const char* const saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  setenv("PATH", "/usr/local/bin::bin:./tools:.:/bin:", 1);
  const std::vector<std::string> folders = ProgramFolders();
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(folders, (std::vector<std::string>{OWN_FOLDER, "/usr/local/bin", "/bin"}));
}

}  // namespace
