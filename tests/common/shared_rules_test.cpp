#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/program_folders.h"
#include "common/shown_file_name.h"
#include "common/sox_arguments.h"
#include "common/text_encoding.h"
#include "tests/support/temp_folder.h"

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

// A name that is no UTF-8 (Latin-1, from an old archive), shown with U+FFFD
// for each such byte, leads back to its file, in a folder so named too; a
// shown text that several such names share, or none, is refused; a name
// that is there as it is shown stands for itself.
TEST(ShownFileNameTest, LeadsBackToTheFilesBytes) {
  TempFolder folder;
  for (const std::string name :
       {"caf\xe9.raw", "x\xe9.raw", "x\xe8.raw", "d\xe9/in.raw", "u\xef\xbf\xbd.raw",
        "u\xe9.raw", "caf\xc3\xa9.raw"}) {
    if (name.find('/') != std::string::npos) {
      ASSERT_EQ(mkdir(folder.File(name.substr(0, name.find('/'))).c_str(), 0700), 0);
    }
    WriteText(folder.File(name), name);
  }
  const std::u16string base = Utf16(folder.path()) + u"/";
  struct Case {
    std::u16string shown;
    std::string path;     // relative to the folder
    std::string refusal;  // its start
  };
  for (const Case& test : {
           Case{u"caf\uFFFD.raw", "caf\xe9.raw", ""},
           Case{u"d\uFFFD/in.raw", "d\xe9/in.raw", ""},
           Case{u"caf\u00e9.raw", "caf\xc3\xa9.raw", ""},
           Case{u"u\uFFFD.raw", "u\xef\xbf\xbd.raw", ""},
           Case{u"x\uFFFD.raw", "", "x\xef\xbf\xbd.raw stands for 2 files in " + folder.path() +
                                        " whose names are no UTF-8"},
           Case{u"y\uFFFD.raw", "", "cannot find " + folder.path() + "/y\xef\xbf\xbd.raw"},
           Case{u"d\uFFFD/none.raw", "", "cannot find"},
       }) {
    SCOPED_TRACE(Utf8(test.shown));
    const ShownFile file = FileOfShownPath(base + test.shown);
    EXPECT_EQ(file.path, test.path.empty() ? "" : folder.File(test.path));
    EXPECT_EQ(file.refusal.substr(0, test.refusal.size()), test.refusal);
    EXPECT_EQ(file.refusal.empty(), test.refusal.empty());
  }
}

}  // namespace
