// What is the Windows build's own: the command line as the system splits
// it, UTF-16 names, share modes and the system's error codes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/demodulator/program/demodulator_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kFailure = 255;  // -1 as Wine hands it on

// Starts the demodulator from a Windows program with this exact command
// line, in `folder`, optionally while that program holds a file open.
ProgramResult RunCommandLine(const TempFolder& folder, const std::string& commandLine,
                             const std::string& heldFile = "") {
  std::vector<std::string> command{WINE_PATH, RUN_COMMAND_LINE_PATH};
  if (!heldFile.empty()) command.insert(command.end(), {"--hold", heldFile});
  command.push_back(commandLine);
  ProgramResult result = RunProgram(command, folder.path());
  result.output = FromWindowsTextStream(result.output);
  return result;
}

Bytes FrameSignal(const Bytes& frame) {
  ToneSignalOptions options;
  options.trailingSilence = 0.02;
  return EncodeRawS32(GenerateToneSignal(frame, options));
}

TEST(WindowsCommandLine, IsSplitByTheSystemRules) {
  // The source names none of these files, so the message shows how the
  // first argument arrived.
  struct Case {
    const char* commandLine;
    std::string output;
  };
  const Case cases[] = {
      {"Demodulator.exe \"a b.raw\" out.bin", SourceRefused("a b.raw", 2)},
      {"Demodulator.exe 'a b.raw' out.bin", WrongCount()},
      {"Demodulator.exe 'ab.raw' out.bin", SourceRefused("'ab.raw'", 2)},
      {"Demodulator.exe\tab.raw\tout.bin", SourceRefused("ab.raw", 2)},
      {"Demodulator.exe x\"y z\"w out.bin", SourceRefused("xy zw", 2)},
      {"Demodulator.exe \"\" out.bin", SourceRefused("", 3)},
      {"Demodulator.exe \"a\"\"b\" out.bin", SourceRefused("a\"b", 123)},
      {"Demodulator.exe \"a \\\"b\" out.bin", SourceRefused("a \"b", 123)},
      {"Demodulator.exe a\\\\\"b c\" out.bin", SourceRefused("a\\b c", 3)},
      {"Demodulator.exe a\\\\\\\"b c out.bin", WrongCount()},
      {"Demodulator.exe a\\\\b out.bin", SourceRefused("a\\\\b", 3)},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const ProgramResult result = RunCommandLine(folder, c.commandLine);
    EXPECT_EQ(result.output, c.output) << c.commandLine;
    EXPECT_EQ(result.exitCode, kFailure) << c.commandLine;
    EXPECT_FALSE(FileExists(folder.File("out.bin"))) << c.commandLine;
  }
}

TEST(WindowsCommandLine, QuotedUnicodeNamesWithBlanksAreOpened) {
  const Bytes frame = {0x7E, 0xAA, 0x92, 0x31, 0x32, 0x7E};
  TempFolder folder;
  const std::string source =
      "Stra\xc3\x9f"
      "e \xce\xa9 \xe4\xb8\xad.raw";                   // Straße Ω 中.raw
  const std::string target = "Ergebnis \xc3\xa4.bin";  // Ergebnis ä.bin
  WriteFile(folder.File(source), FrameSignal(frame));
  const ProgramResult result =
      RunCommandLine(folder, "Demodulator.exe \"" + source + "\" \"" + target + "\"");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(ReadFile(folder.File(target)), frame);
}

TEST(WindowsFiles, UnopenableSourceShowsTheSystemCode) {
  TempFolder folder;
  mkdir(folder.File("folder").c_str(), 0755);
  struct Case {
    std::string source;
    int code;
  };
  const Case cases[] = {
      {"missing.raw", 2},  // ERROR_FILE_NOT_FOUND
      {"no/such.raw", 3},  // ERROR_PATH_NOT_FOUND
      {"folder", 5},       // ERROR_ACCESS_DENIED
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunCommandLine(folder, "Demodulator.exe " + c.source + " out.bin");
    EXPECT_EQ(result.output, SourceRefused(c.source, c.code));
    EXPECT_EQ(result.exitCode, kFailure);
    EXPECT_FALSE(FileExists(folder.File("out.bin"))) << "the target must not be touched";
  }
}

// A name with characters that the console's text cannot carry is shown
// whole, each of them as "?", in both messages; those it can carry (ä)
// come as the text stream gives them.
TEST(WindowsFiles, MessagesShowTheWholeName) {
  TempFolder folder;
  const std::string missing = "fehlt_\xe6\x97\xa5\xe6\x9c\xac\xc3\xa4 \xf0\x9f\x93\xa1.raw";  // fehlt_日本ä 📡.raw
  const std::string shown = "fehlt_??\xe4 ?.raw";
  ProgramResult result = RunCommandLine(folder, "Demodulator.exe \"" + missing + "\" out.bin");
  EXPECT_EQ(result.output, SourceRefused(shown, 2));

  WriteFile(folder.File("in.raw"), FrameSignal({0x7E, 0xAA, 0x92, 0x7E}));
  const std::string target = "nowhere/\xe6\x97\xa5 M\xc3\xa4rz.bin";  // nowhere/日 März.bin
  result = RunCommandLine(folder, "Demodulator.exe in.raw \"" + target + "\"");
  EXPECT_EQ(result.output, TargetRefused("nowhere/? M\xe4rz.bin"));
  EXPECT_EQ(result.exitCode, kFailure);
}

// Another process holds the file open for reading and allows every kind of
// sharing: only an open that shares nothing is refused.
TEST(WindowsFiles, FilesHeldByAnotherProcessAreNotShared) {
  TempFolder folder;
  const Bytes signal = FrameSignal({0x7E, 0xAA, 0x92, 0x7E});
  const Bytes earlier = {1, 2, 3};
  WriteFile(folder.File("in.raw"), signal);
  WriteFile(folder.File("out.bin"), earlier);

  const ProgramResult heldSource =
      RunCommandLine(folder, "Demodulator.exe in.raw new.bin", folder.File("in.raw"));
  EXPECT_EQ(heldSource.output, SourceRefused("in.raw", 32));  // ERROR_SHARING_VIOLATION
  EXPECT_EQ(heldSource.exitCode, kFailure);
  EXPECT_FALSE(FileExists(folder.File("new.bin")));

  const ProgramResult heldTarget =
      RunCommandLine(folder, "Demodulator.exe in.raw out.bin", folder.File("out.bin"));
  EXPECT_EQ(heldTarget.output, TargetRefused("out.bin"));
  EXPECT_EQ(heldTarget.exitCode, kFailure);
  EXPECT_EQ(ReadFile(folder.File("out.bin")), earlier);
  EXPECT_EQ(ReadFile(folder.File("in.raw")), signal);
}

TEST(WindowsFiles, WriteFailureIsReportedWithTheSystemCode) {
  const Bytes frame = {0x7E, 0xAA, 0x92, 0x01, 0x7E};
  TempFolder folder;
  WriteFile(folder.File("in.raw"), FrameSignal(frame));
  // Wine opens Linux's always-full device as a file whose every write
  // fails with ERROR_DISK_FULL.
  const ProgramResult result = RunDemodulator({folder.File("in.raw"), "/dev/full"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string message = "Fehler beim Schreiben in Datei (112)!\r\n";
  EXPECT_EQ(Occurrences(result.output, message), frame.size()) << "one report per byte";
  EXPECT_EQ(result.output.substr(result.output.size() - kEndPrompt.size()), kEndPrompt);
}

// Ten minutes of audio from a file on disk, standard output redirected: the
// text stream's CR CR LF line ends, in few calls. Wine's relay trace lists
// every call of WriteFile the program makes; with silence there are no
// frame bytes among them.
TEST(WindowsConsole, FileOnDiskGivesTheTextInLargePieces) {
  TempFolder folder;
  constexpr long kBlocks = 112500;
  const int silence = open(folder.File("silence.raw").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(ftruncate(silence, kBlocks * 1024), 0);  // zeros that take no room on disk
  close(silence);
  std::string expected;
  for (long n = 1; n <= kBlocks; ++n) {
    char line[80];
    std::snprintf(line, sizeof line, "%4ld. Block: %4d Bytes (gesamt %6ld Bytes)\r\r\n", n, 1024,
                  n * 1024);
    expected += line;
  }
  expected += "\r\r\nZum Beenden Taste <ENTER> druecken!\r\r\n";

  ASSERT_EQ(RunProgram({WINE_PATH, "reg", "add", "HKCU\\Software\\Wine\\Debug", "/v",
                        "RelayInclude", "/d", "KERNEL32.WriteFile", "/f"})
                .exitCode,
            0);
  const std::string wineDebug = std::getenv("WINEDEBUG") != nullptr ? std::getenv("WINEDEBUG") : "";
  setenv("WINEDEBUG", "+relay", 1);
  const ProgramResult result =
      RunProgram({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>trace.txt", WINE_PATH,
                  std::getenv("DEMODULATOR_PROGRAM"), "silence.raw", "out.bin"},
                 folder.path());
  setenv("WINEDEBUG", wineDebug.c_str(), 1);

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.output == expected);
  std::ifstream trace(folder.File("trace.txt"));
  std::size_t writes = 0;
  for (std::string line; std::getline(trace, line);) {
    writes += line.find("Call KERNEL32.WriteFile(") != std::string::npos;
  }
  EXPECT_GE(writes, 1u);
  EXPECT_LE(writes, expected.size() / 4096) << expected.size() << " bytes";
}

}  // namespace
