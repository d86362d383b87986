// Brannock's process layer on Windows, driven by process_harness.exe: the
// exit code as the wait reads it, a child that has ended before the first
// read, the window style, and where programs are looked for.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

struct Wait {
  bool started = false;
  int exitCode = 0;
  int reads = 0;
};

// Runs the harness with these arguments in `currentFolder`.
Wait RunHarness(const std::vector<std::string>& arguments,
                const std::string& harness = PROCESS_HARNESS_PATH,
                const std::string& currentFolder = ".") {
  std::vector<std::string> command{WINE_PATH, harness};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ProgramResult result = RunProgram(command, currentFolder);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  Wait wait;
  wait.started = std::sscanf(result.output.c_str(), "ended %d after %d reads", &wait.exitCode,
                             &wait.reads) == 2;
  if (!wait.started) {
    EXPECT_EQ(result.output, "not started\r\n") << arguments.front();
  }
  return wait;
}

std::string MakeFolder(const TempFolder& parent, const std::string& name) {
  const std::string path = parent.File(name);
  mkdir(path.c_str(), 0755);
  return path;
}

void CopyFile(const std::string& from, const std::string& to) { WriteFile(to, ReadFile(from)); }

// The child is still running at the first reads, which see 259, and the
// code read once it has ended is its own, all 32 bits of it.
TEST(WindowsProcess, WaitEndsWithTheExitCode) {
  struct Case {
    const char* code;
    int expected;
  };
  const Case cases[] = {{"0", 0}, {"7", 7}, {"300", 300}, {"4294967295", -1}};
  for (const Case& c : cases) {
    const Wait wait = RunHarness({std::string("child_exit.exe ") + c.code + " 300", WINDOWS_BIN});
    ASSERT_TRUE(wait.started) << c.code;
    EXPECT_EQ(wait.exitCode, c.expected) << c.code;
    EXPECT_GT(wait.reads, 1) << c.code;
  }
}

TEST(WindowsProcess, ChildThatHasEndedBeforeTheFirstReadGivesItsCode) {
  const Wait wait = RunHarness({"--after-end", "child_exit.exe 9", WINDOWS_BIN});
  ASSERT_TRUE(wait.started);
  EXPECT_EQ(wait.exitCode, 9);
  EXPECT_EQ(wait.reads, 1);
}

TEST(WindowsProcess, WindowIsShownAtNormalSize) {
  const Wait wait = RunHarness({"child_exit.exe show", WINDOWS_BIN});
  ASSERT_TRUE(wait.started);
  EXPECT_EQ(wait.exitCode, 1);  // SW_SHOWNORMAL
}

// The harness runs from a copy in the current folder, beside another
// program named child_exit.exe (run_command_line.exe, which cannot start
// "4" and ends with 127): the system's own search would find that one
// first. Only the folders given are searched.
TEST(WindowsProcess, ProgramsAreFoundInTheGivenFoldersOnly) {
  TempFolder current;
  TempFolder elsewhere;
  const std::string harness = current.File("process_harness.exe");
  CopyFile(PROCESS_HARNESS_PATH, harness);
  CopyFile(RUN_COMMAND_LINE_PATH, current.File("child_exit.exe"));
  const std::string empty = MakeFolder(elsewhere, "empty");
  const std::string unicode = MakeFolder(elsewhere,
                                         "Stra\xc3\x9f"
                                         "e \xce\xa9");  // Straße Ω
  CopyFile(CHILD_EXIT_PATH, unicode + "/child_exit.exe");
  constexpr int kNotStarted = -1000;
  constexpr int kDecoy = 127;
  struct Case {
    const char* what;
    std::string commandLine;
    std::vector<std::string> folders;
    int exitCode;
  };
  const Case cases[] = {
      {"a later folder, named in UTF-8", "child_exit.exe 4", {empty, unicode}, 4},
      {"the first folder that has it", "child_exit.exe 4", {unicode, current.path()}, 4},
      {"the name without its extension", "child_exit 4", {unicode}, 4},
      {"a quoted full path", "\"" + unicode + "/child_exit.exe\" 4", {}, 4},
      {"the current folder named as a folder", "child_exit.exe 4", {current.path()}, kDecoy},
      {"a program that is nowhere", "no_such_program.exe 4", {WINDOWS_BIN, unicode}, kNotStarted},
      {"only in the current folder", "child_exit.exe 4", {empty}, kNotStarted},
      {"no folders at all", "child_exit.exe 4", {}, kNotStarted},
      {"an empty command line", "", {unicode}, kNotStarted},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{c.commandLine};
    arguments.insert(arguments.end(), c.folders.begin(), c.folders.end());
    const Wait wait = RunHarness(arguments, harness, current.path());
    EXPECT_EQ(wait.started ? wait.exitCode : kNotStarted, c.exitCode) << c.what;
  }
}

}  // namespace
