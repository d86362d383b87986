// Decoding runs with stand-in programs in a folder of their own.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "shell/core/form1_context.h"
#include "shell/core/form1_handlers.h"
#include "tests/shell/core/fake_window.h"
#include "tests/support/temp_folder.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Stand-ins for the three programs; each notes in ran.txt that it ran.
const std::string kSox =
    "printf '%s\\n' \"$@\" > sox_arguments.txt\n"
    "echo sox >> ran.txt\n"
    ": > temp.wav\n";
const std::string kDemodulator =
    "echo Demodulator >> ran.txt\n"
    ": > raw_beacon_data.bin\n";
const std::string kDecoderWithoutOutput = "echo decoder_demo >> ran.txt\n";

const std::vector<std::string> kSoxOptions = {"-t", "raw", "-c1", "-r48000",        "-L",      "-S",
                                              "-b", "32",  "-e",  "signed-integer", "temp.wav"};

// A line of beacon.txt with a frame of four bytes, and its display line.
std::string BeaconLine(const std::string& number) {
  std::string line(440, ' ');
  const auto place = [&line](std::size_t column, const std::string& text) {
    line.replace(column - 1, text.size(), text);
  };
  place(23, "END");
  place(32, "7E AA 92 7E");
  place(87, number);
  place(135, "      4 bytes");
  place(163, "0000000000");
  place(424, "CRC-16 1D0F");
  return line + " 7EAA927E";
}

std::string DisplayLine(const std::string& number) {
  return number + " | END0000000000 |       4 bytes | CRC-16 1D0F | 7E AA 92 7E" +
         std::string(35 - 11, ' ');
}

std::string DecoderWriting(const std::string& beaconLine) {
  return kDecoderWithoutOutput + "printf '%s\\r\\n' '" + beaconLine + "' > beacon.txt\n";
}

// The log of a run in which every program started and ended.
std::vector<std::string> CleanLog(const std::string& recording) {
  return {"blue: open " + recording, "blue: sox is processing ... please wait",
          "blue: ready ...",         "blue: demodulator is processing ...",
          "blue: ready ...",         "blue: decoder_demo is processing ...",
          "blue: ready ...",         ""};
}

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = ReadText(path);
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// The window and its state, a working folder as the current folder, and a
// folder of stand-in programs as the only place programs are found.
class DecodingRun : public ::testing::Test {
 protected:
  // The programs share this one's standard input; at its end the
  // demodulator's wait for Enter ends at once.
  static void SetUpTestSuite() {
    const int nothing = open("/dev/null", O_RDONLY);
    ASSERT_GE(nothing, 0);
    ASSERT_EQ(dup2(nothing, STDIN_FILENO), STDIN_FILENO);
    close(nothing);
  }

  void AddProgram(const std::string& name, const std::string& script) {
    const std::string path = programs_.File(name);
    WriteText(path, "#!/bin/sh\n" + script);
    ASSERT_EQ(chmod(path.c_str(), 0700), 0);
  }

  void Open(const std::string& recording) {
    window_.dialog.answer = U16(recording);
    MenuFileOpen_Click(form_);
  }

  WorkFolder work_;
  TempFolder programs_;
  FakeWindow window_;
  Form1Context form_{window_, {programs_.path()}};
};

// Only the stand-in folder is searched, so the system's sox stays unseen.
TEST_F(DecodingRun, SoxMissing) {
  AddProgram("Demodulator", kDemodulator);
  AddProgram("decoder_demo", DecoderWriting(BeaconLine("00000001")));
  const std::string recording = work_.File("a.wav");
  RichTextBox1_OLEDragDrop(form_, {U16(recording)});
  EXPECT_THAT(window_.log.Lines(),
              ElementsAre("blue: open " + recording, "blue: sox is processing ... please wait",
                          "red: error open file...", "blue: ready ...",
                          "blue: demodulator is processing ...", "blue: ready ...",
                          "blue: decoder_demo is processing ...", "blue: ready ...", ""));
  EXPECT_THAT(FileLines("ran.txt"), ElementsAre("Demodulator", "decoder_demo"));
  EXPECT_THAT(window_.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
}

// A program that fails, by a signal or with an error exit of its own, gets
// one red line after its step's own: the step and the reason, from what it
// said last on its standard error, or its signal, or its exit code.
TEST_F(DecodingRun, FailedStepsSayWhy) {
  AddProgram("sox", kSox +
                        "echo 'In:50%' >&2\n"
                        "echo \"sox FAIL sox: \\`temp.wav': No space left on device\" >&2\n"
                        "exit 2\n");
  AddProgram("Demodulator", kDemodulator + "kill -XFSZ $$\n");
  AddProgram("decoder_demo", DecoderWriting(BeaconLine("00000001")) + "exit 3\n");
  const std::string recording = work_.File("a.wav");
  RichTextBox1_OLEDragDrop(form_, {U16(recording)});
  std::vector<std::string> log = CleanLog(recording);
  log.insert(log.begin() + 3, "red: sox: No space left on device");
  log.insert(log.begin() + 6, "red: demodulator: File size limit exceeded");
  log.insert(log.begin() + 9, "red: decoder_demo: exit code 3");
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(log));
  EXPECT_THAT(window_.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
}

// An old beacon.txt is removed before the run, so the missing decoder's
// step leaves nothing to show.
TEST_F(DecodingRun, DecoderMissingShowsNoOldResults) {
  AddProgram("sox", kSox);
  AddProgram("Demodulator", kDemodulator);
  WriteText("beacon.txt", BeaconLine("00000007") + "\r\n" + BeaconLine("00000008") + "\r\n");
  const std::string recording = work_.File("b.WAV");
  Text2_OLEDragDrop(form_, {U16(recording)});
  std::vector<std::string> log = CleanLog(recording);
  log.insert(log.begin() + 6, "red: error open file...");
  log.insert(log.begin() + 8, "red: error open file...");
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(log));
  EXPECT_EQ(U8(window_.results.Text()), "");
}

// 100 000 lines, among them very long ones and ones of binary bytes, all
// reach the result box, one display line each.
TEST_F(DecodingRun, ManyLongAndBinaryLinesAreShown) {
  AddProgram("sox", kSox);
  AddProgram("Demodulator", kDemodulator);
  std::string binary;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\r' && byte != '\n') binary += static_cast<char>(byte);
  }
  const std::string line = BeaconLine("00000001") + "\r\n";
  std::string beacon;
  for (int i = 0; i < 100000; ++i) {
    beacon += i % 1000 == 1   ? std::string(20000, 'x') + "\r\n"
              : i % 1000 == 2 ? binary + "\n"
                              : line;
  }
  WriteText(programs_.File("beacon.txt"), beacon);
  AddProgram("decoder_demo",
             kDecoderWithoutOutput + "cp '" + programs_.File("beacon.txt") + "' .\n");
  Open("/r/d.wav");
  const std::vector<std::string> shown = window_.results.Lines();
  ASSERT_EQ(shown.size(), 100000u + 1);
  EXPECT_EQ(shown[0], DisplayLine("00000001"));
  EXPECT_EQ(shown[1], std::string(8, 'x') + " | " + std::string(13, 'x') + " | " +
                          std::string(13, 'x') + " | " + std::string(11, 'x') + " | " +
                          std::string(35, 'x'));
}

// The results of the previous run go, and the run ends after the red line.
TEST_F(DecodingRun, BeaconFileMissingEndsTheRun) {
  AddProgram("sox", kSox);
  AddProgram("Demodulator", kDemodulator);
  AddProgram("decoder_demo", kDecoderWithoutOutput);
  window_.results.SetSelText(u"earlier results");
  Open("/r/c.wav");
  std::vector<std::string> log = CleanLog("/r/c.wav");
  log.insert(log.begin() + 7, "red: error open file...");
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(log));
  EXPECT_EQ(U8(window_.results.Text()), "");
  EXPECT_THAT(FileLines("ran.txt"), ElementsAre("sox", "Demodulator", "decoder_demo"));
}

TEST_F(DecodingRun, AwkwardPathReachesSoxAsOneArgument) {
  AddProgram("sox", kSox);
  const std::string recording = work_.File(
      "\xc3\x9c"
      "bertragung \"eins\" 2\\\" x\\.wav");
  Open(recording);
  std::vector<std::string> arguments{"--no-glob", recording};
  arguments.insert(arguments.end(), kSoxOptions.begin(), kSoxOptions.end());
  EXPECT_EQ(FileLines("sox_arguments.txt"), arguments);
  EXPECT_EQ(window_.log.Lines().front(), "blue: open " + recording);
}

const char* const kPrograms[] = {"sox", "Demodulator", "decoder_demo"};

// A stand-in that notes its start, writes its process id to <name>.pid and
// waits for <name>.go (five seconds at most, so that a run that fails to
// stop still ends); the decoder writes one beacon line at its end.
std::string WaitingStandIn(const std::string& name) {
  std::string script = "echo " + name + " >> ran.txt\n" + "echo $$ > " + name + ".pid.new && mv " +
                       name + ".pid.new " + name + ".pid\n" + "for i in $(seq 250); do [ -e " +
                       name + ".go ] && break; sleep 0.02; done\n";
  if (name == "decoder_demo") {
    script += "printf '%s\\r\\n' '" + BeaconLine("00000001") + "' > beacon.txt\n";
  }
  return script;
}

// Drops on both boxes and the Open command, again and again while each of
// the three programs runs, change nothing: every program runs once, for the
// first recording.
TEST_F(DecodingRun, ChoicesDuringEveryStepAreIgnored) {
  for (const char* name : kPrograms) AddProgram(name, WaitingStandIn(name));
  window_.dialog.answer = u"/r/fourth.wav";
  int choicesInStep = 0;
  std::size_t step = 0;
  window_.whileWaiting = [&] {
    Text2_OLEDragDrop(form_, {u"/r/second.wav"});
    RichTextBox1_OLEDragDrop(form_, {u"/r/third.wav"});
    MenuFileOpen_Click(form_);
    ++choicesInStep;
    const std::string running = std::string(kPrograms[step]) + ".pid";
    if (choicesInStep >= 20 && FileExists(running)) {
      WriteText(std::string(kPrograms[step]) + ".go", "");
      step = std::min<std::size_t>(step + 1, 2);
      choicesInStep = 0;
    }
  };
  RichTextBox1_OLEDragDrop(form_, {u"/r/first.wav"});
  EXPECT_EQ(U8(form_.selectedFile), "/r/first.wav");
  EXPECT_EQ(window_.dialog.shown, 0);
  EXPECT_THAT(FileLines("ran.txt"), ElementsAre("sox", "Demodulator", "decoder_demo"));
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(CleanLog("/r/first.wav")));
  EXPECT_THAT(window_.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
  EXPECT_FALSE(form_.runInProgress);
}

// Two windows in one folder: while the first one's run waits for any of its
// programs, a run chosen in the second shows "open" and the red line and
// touches nothing; once the first has ended, the second runs as usual.
TEST_F(DecodingRun, SecondWindowInTheFolderIsRefusedDuringARun) {
  for (const char* name : kPrograms) AddProgram(name, WaitingStandIn(name));
  FakeWindow secondWindow;
  Form1Context second(secondWindow, {programs_.path()});
  secondWindow.dialog.answer = u"/r/second.wav";
  std::size_t step = 0;
  window_.whileWaiting = [&] {
    if (step == 3 || !FileExists(std::string(kPrograms[step]) + ".pid")) return;
    SCOPED_TRACE(kPrograms[step]);
    WriteText("temp.wav", "the first run's");
    MenuFileOpen_Click(second);
    EXPECT_THAT(secondWindow.log.Lines(),
                ElementsAre("blue: open /r/second.wav", "red: error open file...", ""));
    EXPECT_EQ(ReadText("temp.wav"), "the first run's");
    WriteText(std::string(kPrograms[step]) + ".go", "");
    ++step;
  };
  RichTextBox1_OLEDragDrop(form_, {u"/r/first.wav"});
  EXPECT_EQ(step, 3u);
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(CleanLog("/r/first.wav")));
  EXPECT_THAT(window_.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
  EXPECT_THAT(FileLines("ran.txt"), ElementsAre("sox", "Demodulator", "decoder_demo"));
  MenuFileOpen_Click(second);
  EXPECT_THAT(secondWindow.log.Lines(), ElementsAreArray(CleanLog("/r/second.wav")));
  EXPECT_THAT(secondWindow.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
}

// The folder itself is what a run holds: a ".brannock.lock" left in it by
// someone else, a folder of that name or a file nobody may write, does not
// keep a run out.
TEST_F(DecodingRun, LeftoverLockFileDoesNotBlockARun) {
  AddProgram("sox", kSox);
  AddProgram("Demodulator", kDemodulator);
  AddProgram("decoder_demo", DecoderWriting(BeaconLine("00000001")));
  const std::function<int()> leftovers[] = {
      [] { return mkdir(".brannock.lock", 0500); },
      [] {
        const int file = open(".brannock.lock", O_WRONLY | O_CREAT | O_EXCL, 0400);
        return file < 0 ? -1 : close(file);
      }};
  for (const auto& leave : leftovers) {
    WorkFolder work;
    ASSERT_EQ(leave(), 0);
    Open("/r/a.wav");
    EXPECT_THAT(window_.log.Lines(), ElementsAreArray(CleanLog("/r/a.wav")));
    EXPECT_THAT(window_.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
  }
}

// Closing the window, or File, Exit, while any of the three programs runs:
// the run takes no further step and shows nothing more, and the program is
// left running.
TEST_F(DecodingRun, ClosingDuringEveryStepStopsTheRun) {
  for (const char* name : kPrograms) AddProgram(name, WaitingStandIn(name));
  const std::vector<std::string> announcements = {"blue: sox is processing ... please wait",
                                                  "blue: demodulator is processing ...",
                                                  "blue: decoder_demo is processing ..."};
  for (std::size_t step = 0; step < 3; ++step) {
    for (const bool exitCommand : {false, true}) {
      SCOPED_TRACE(std::string(kPrograms[step]) + (exitCommand ? ", File, Exit" : ", closed"));
      WorkFolder work;
      FakeWindow window;
      Form1Context form(window, {programs_.path()});
      for (std::size_t earlier = 0; earlier < step; ++earlier) {
        WriteText(std::string(kPrograms[earlier]) + ".go", "");
      }
      const std::string running = std::string(kPrograms[step]) + ".pid";
      std::vector<std::string> logAtClose;
      window.whileWaiting = [&] {
        if (!FileExists(running) || form.windowClosed) return;
        if (exitCommand) {
          MenuFileExit_Click(form);
        } else {
          Form1_Unload(form);
        }
        logAtClose = window.log.Lines();
      };
      window.dialog.answer = u"/r/a.wav";
      MenuFileOpen_Click(form);
      std::vector<std::string> log = {"blue: open /r/a.wav"};
      for (std::size_t shown = 0; shown <= step; ++shown) {
        log.push_back(announcements[shown]);
        if (shown < step) log.push_back("blue: ready ...");
      }
      log.push_back("");
      EXPECT_THAT(window.log.Lines(), ElementsAreArray(log));
      EXPECT_EQ(window.log.Lines(), logAtClose);
      EXPECT_EQ(U8(window.results.Text()), "");
      EXPECT_THAT(FileLines("ran.txt"), ElementsAreArray(kPrograms, step + 1));
      const pid_t child = std::stoi(ReadText(running));
      int status = 0;
      EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
      WriteText(std::string(kPrograms[step]) + ".go", "");
      EXPECT_EQ(waitpid(child, &status, 0), child);
    }
  }
}

}  // namespace

namespace {

// Stand-ins that, like the real programs, write their output only when
// their input is there; SoX reads only recordings that begin with "RIFF".
const std::string kSoxThatReads =
    "echo sox >> ran.txt\n"
    "shift  # --no-glob\n"
    "[ \"$(head -c 4 \"$1\")\" = RIFF ] && cp \"$1\" temp.wav\n"
    "exit 0\n";
const std::string kDemodulatorThatReads =
    "echo Demodulator >> ran.txt\n"
    "[ -e temp.wav ] && cp temp.wav raw_beacon_data.bin\n"
    "exit 0\n";
const std::string kDecoderThatReads =
    "echo decoder_demo >> ran.txt\n"
    "[ -e raw_beacon_data.bin ] && printf '%s\\r\\n' '" +
    BeaconLine("00000001") +
    "' > beacon.txt\n"
    "exit 0\n";

class WorkingFiles : public DecodingRun {
 protected:
  void SetUp() override {
    AddProgram("sox", kSoxThatReads);
    AddProgram("Demodulator", kDemodulatorThatReads);
    AddProgram("decoder_demo", kDecoderThatReads);
  }

  // The log of a run refused before SoX.
  static std::vector<std::string> RefusedLog(const std::string& recording) {
    return {"blue: open " + recording, "red: error open file...", ""};
  }
};

// A recording SoX cannot read, after a good one: no step finds the
// earlier run's files, and nothing is shown.
TEST_F(WorkingFiles, FailedStepNeverShowsAnEarlierRecordingsFrames) {
  WriteText("good.wav", "RIFF good");
  Open(work_.File("good.wav"));
  EXPECT_THAT(window_.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
  WriteText("corrupt.wav", std::string(3000, '\x5A'));
  Open(work_.File("corrupt.wav"));
  std::vector<std::string> log = CleanLog(work_.File("corrupt.wav"));
  log.insert(log.end() - 1, "red: error open file...");
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(log));
  EXPECT_EQ(U8(window_.results.Text()), "");
  EXPECT_FALSE(FileExists("temp.wav") || FileExists("raw_beacon_data.bin") ||
               FileExists("beacon.txt"));
}

// The recording is one of the working files, under its own name, another
// spelling, or a link: the run is refused and nothing is touched.
TEST_F(WorkingFiles, RecordingThatIsAWorkingFileIsRefused) {
  WriteText("temp.wav", "RIFF the user's recording");
  WriteText("beacon.txt", "RIFF another recording");
  ASSERT_EQ(mkdir("sub", 0700), 0);
  ASSERT_EQ(symlink("../temp.wav", "sub/link.wav"), 0);
  ASSERT_EQ(link("beacon.txt", "sub/hard.wav"), 0);
  for (const std::string& recording :
       {work_.File("temp.wav"), std::string("temp.wav"), work_.File("sub/../temp.wav"),
        work_.File("sub/link.wav"), work_.File("sub/hard.wav")}) {
    Open(recording);
    EXPECT_THAT(window_.log.Lines(), ElementsAreArray(RefusedLog(recording))) << recording;
  }
  EXPECT_EQ(ReadText("temp.wav"), "RIFF the user's recording");
  EXPECT_EQ(ReadText("beacon.txt"), "RIFF another recording");
  EXPECT_FALSE(FileExists("ran.txt"));
}

// A recording that only shares a working file's name is run as any other.
TEST_F(WorkingFiles, RecordingNamedLikeAWorkingFileElsewhereRuns) {
  const std::string recording = programs_.File("temp.wav");
  WriteText(recording, "RIFF elsewhere");
  WriteText("temp.wav", "left by an earlier run");
  Open(recording);
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(CleanLog(recording)));
  EXPECT_THAT(window_.results.Lines(), ElementsAre(DisplayLine("00000001"), ""));
  EXPECT_EQ(ReadText(recording), "RIFF elsewhere");
}

// A WAV file of `samples` silent 16-bit samples, one channel, 48 kHz.
std::string SilentWav(std::uint32_t samples) {
  std::string wav;
  const auto put = [&wav](const char* tag, std::uint32_t value, int bytes) {
    wav += tag;
    for (int k = 0; k < bytes; ++k) wav += static_cast<char>(value >> (8 * k));
  };
  put("RIFF", 36 + 2 * samples, 4);
  put("WAVEfmt ", 16, 4);
  put("", 1 | 1 << 16, 4);   // PCM, one channel
  put("", 48000, 4);         // samples a second
  put("", 96000, 4);         // bytes a second
  put("", 2 | 16 << 16, 4);  // bytes a sample, bits a sample
  put("data", 2 * samples, 4);
  return wav + std::string(2 * samples, '\0');
}

// The real SoX, as PATH finds it.
std::string SystemSox() {
  const std::string path = std::getenv("PATH");
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string candidate = path.substr(start, end - start) + "/sox";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// A recording whose name holds wildcards, beside a file that the pattern
// matches: the real SoX converts the recording itself, never the other.
TEST_F(WorkingFiles, WildcardsInTheNameReachSoxAsAName) {
  const std::string sox = SystemSox();
  ASSERT_FALSE(sox.empty());
  ASSERT_EQ(unlink(programs_.File("sox").c_str()), 0);
  ASSERT_EQ(symlink(sox.c_str(), programs_.File("sox").c_str()), 0);
  const char* const cases[][2] = {{"[1].wav", "1.wav"}, {"*.wav", "a.wav"}, {"?.wav", "b.wav"}};
  for (const auto& names : cases) {
    SCOPED_TRACE(names[0]);
    const std::string folder = work_.File(names[1]) + ".d";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string recording = folder + "/" + names[0];
    WriteText(recording, SilentWav(1000));
    WriteText(folder + "/" + names[1], SilentWav(3000));
    Open(recording);
    EXPECT_THAT(window_.log.Lines(), ElementsAreArray(CleanLog(recording)));
    EXPECT_EQ(ReadText("temp.wav").size(), 4u * 1000);
  }
}

// A folder named like a working file cannot be removed: the run ends before
// SoX, and the other working files stay as they were.
TEST_F(WorkingFiles, WorkingFileThatCannotBeRemovedEndsTheRun) {
  WriteText("good.wav", "RIFF good");
  WriteText("temp.wav", "left by an earlier run");
  WriteText("raw_beacon_data.bin", "left by an earlier run");
  ASSERT_EQ(mkdir("beacon.txt", 0700), 0);
  Open(work_.File("good.wav"));
  EXPECT_THAT(window_.log.Lines(), ElementsAreArray(RefusedLog(work_.File("good.wav"))));
  EXPECT_EQ(U8(window_.results.Text()), "");
  EXPECT_EQ(ReadText("temp.wav"), "left by an earlier run");
  EXPECT_EQ(ReadText("raw_beacon_data.bin"), "left by an earlier run");
  EXPECT_FALSE(FileExists("ran.txt"));
}

}  // namespace
