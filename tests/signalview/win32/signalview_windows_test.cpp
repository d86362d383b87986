// SignalView.exe under Wine against the Linux SignalView on the same
// recordings. SoX for Windows is not at hand here: the Linux runs go
// through sox_recorder.sh, which keeps what the real SoX gave, and the
// Windows runs get it back from sox_replay.exe, as their sox.exe.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// A folder with SignalView.exe, sox.exe (the replay) and the replies that
// the Linux runs leave; the Linux SignalView finds the recorder as "sox" on
// PATH.
// With `zip`, the Windows programs are those of the zip, unpacked into a
// folder with a blank and letters beyond ASCII in its name.
class TwoPrograms {
 public:
  explicit TwoPrograms(bool zip = false) {
    if (zip) {
      windows_ = folders_.File("Beacon Dekoder \xC3\xA4\xC3\xB8\xC3\x9F");
      fs::create_directories(windows_);
      EXPECT_EQ(RunProgram({CMAKE_PATH, "-E", "tar", "xf", WINDOWS_ZIP_PATH}, windows_).exitCode, 0);
    } else {
      fs::create_directories(windows_);
      fs::copy_file(WINDOWS_SIGNALVIEW_PATH, windows_ + "/SignalView.exe");
    }
    fs::create_directories(windows_ + "/sox-replies");
    fs::copy_file(SOX_REPLAY_PATH, windows_ + "/sox.exe");
    fs::create_directories(recorder_);
    fs::create_symlink(SOX_RECORDER_PATH, recorder_ + "/sox");
    setenv("SOX_REAL", SOX_PATH, 1);
    setenv("SOX_REPLIES", (windows_ + "/sox-replies").c_str(), 1);
    setenv("PATH", (recorder_ + ":" + path_).c_str(), 1);
  }
  ~TwoPrograms() { setenv("PATH", path_.c_str(), 1); }

  const std::string& work() const { return work_.path(); }
  std::string WindowsFolder() const { return windows_; }

  ProgramResult Linux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), SIGNALVIEW_PATH);
    return RunProgram(arguments, work());
  }

  ProgramResult Windows(std::vector<std::string> arguments,
                        const std::string& program = "SignalView.exe") const {
    arguments.insert(arguments.begin(), {WINE_PATH, windows_ + "/" + program});
    ProgramResult result = RunProgram(arguments, work());
    result.output = WithoutCarriageReturns(result.output);
    return result;
  }

  void MakeRecording(const std::string& name, const std::vector<std::string>& options) const {
    std::vector<std::string> tonegen = {TONEGEN_PATH, "--bytes", "7E AA 92 01 23 45 67 89 AB 7E",
                                        "--repeat", "12", "--gap-bits", "16", "-o", name};
    tonegen.insert(tonegen.end(), options.begin(), options.end());
    ASSERT_EQ(RunProgram(tonegen, work()).exitCode, 0);
  }

 private:
  TempFolder folders_;
  TempFolder work_;
  std::string windows_ = folders_.File("windows");  // or the zip's
  std::string recorder_ = folders_.File("recorder");
  std::string path_ = getenv("PATH") != nullptr ? getenv("PATH") : "/usr/bin:/bin";
};

struct Recording {
  const char* name;
  std::vector<std::string> tonegen;
  bool raw = false;
};

// Faults of each kind at two strengths or seeds, beside clean ones.
const Recording kRecordings[] = {
    {"clean.wav", {}},
    {"clean 8 kHz.wav", {"--rate", "8000"}},
    {"noise 8 dB.wav", {"--snr", "8", "--seed", "1"}},
    {"noise 12 dB.wav", {"--snr", "12", "--seed", "2"}},
    {"offset 100 Hz low.wav", {"--one-hz", "1100", "--zero-hz", "1700"}},
    {"offset 250 Hz high.wav", {"--one-hz", "1450", "--zero-hz", "2050"}},
    {"dc offset.wav", {"--dc", "0.3"}},
    {"swapped.wav", {"--swap"}},
    {"swapped in noise.wav", {"--swap", "--snr", "12", "--seed", "3"}},
    {"wrong rate.wav", {"--rate", "44100", "--label-rate", "48000"}},
    {"wrong rate.raw", {"--rate", "22050", "--format", "raw"}, true},
    {"stereo that cancels.wav", {"--channels", "2", "--cancel"}},
    {"stereo that cancels, in noise.wav", {"--channels", "2", "--cancel", "--snr", "20"}},
};

TEST(SignalViewWindows, JsonIsTheLinuxProgramsOnEveryRecording) {
  TwoPrograms programs;
  for (const Recording& recording : kRecordings) {
    SCOPED_TRACE(recording.name);
    std::vector<std::string> options = recording.tonegen;
    if (!recording.raw) options.insert(options.end(), {"--format", "wav"});
    programs.MakeRecording(recording.name, options);
    std::vector<std::string> arguments = {"--json", recording.name};
    if (recording.raw) arguments.insert(arguments.begin(), "--raw");
    const ProgramResult linux = programs.Linux(arguments);
    ASSERT_EQ(linux.exitCode, 0);
    ASSERT_NE(linux.output.find("\"frames\""), std::string::npos) << linux.output;
    const ProgramResult windows = programs.Windows(arguments);
    EXPECT_EQ(windows.exitCode, 0);
    EXPECT_EQ(windows.output, linux.output);
  }
}

// The Linux chain's frames of a WAV file: Brannock's conversion, then the
// Demodulator.
std::string DecodedFrames(const std::string& folder, const std::string& wav) {
  const ProgramResult sox =
      RunProgram({SOX_PATH, wav, "-t", "raw", "-c1", "-r48000", "-L", "-S", "-b", "32", "-e",
                  "signed-integer", "temp.raw"},
                 folder);
  EXPECT_EQ(sox.exitCode, 0);
  EXPECT_EQ(RunProgram({DEMODULATOR_PATH, "temp.raw", "frames.bin"}, folder).exitCode, 0);
  return ReadText(folder + "/frames.bin");
}

TEST(SignalViewWindows, RepairWritesWhatTheLinuxChainDecodesAsTheLinuxRepair) {
  TwoPrograms programs;
  for (const Recording& recording :
       {Recording{"swapped.wav", {"--swap", "--format", "wav"}},
        Recording{"wrong rate.wav", {"--rate", "44100", "--label-rate", "48000", "--format", "wav"}},
        Recording{"raw 22050.raw", {"--rate", "22050", "--format", "raw"}, true}}) {
    SCOPED_TRACE(recording.name);
    programs.MakeRecording(recording.name, recording.tonegen);
    const auto repair = [&recording](const std::string& target) {
      std::vector<std::string> arguments = {"--repair", target, recording.name};
      if (recording.raw) arguments.insert(arguments.begin(), "--raw");
      return arguments;
    };
    const ProgramResult linux = programs.Linux(repair("linux.wav"));
    ASSERT_EQ(linux.exitCode, 0) << linux.output;
    const ProgramResult windows = programs.Windows(repair("windows ä.wav"));
    EXPECT_EQ(windows.exitCode, 0) << windows.output;
    const std::string linuxFrames = DecodedFrames(programs.work(), "linux.wav");
    EXPECT_GT(linuxFrames.size(), 100u);
    EXPECT_EQ(DecodedFrames(programs.work(), "windows ä.wav"), linuxFrames);
  }
}

// The recording as the target, by another spelling of its name: refused
// before any work, the recording as it was.
TEST(SignalViewWindows, RepairRefusesTheRecordingAsItsTarget) {
  TwoPrograms programs;
  programs.MakeRecording("Swapped.wav", {"--swap", "--format", "wav"});
  ASSERT_EQ(programs.Linux({"--json", "Swapped.wav"}).exitCode, 0);
  const std::string recording = programs.work() + "/Swapped.wav";
  const std::string before = ReadText(recording);
  for (const char* target : {"Swapped.wav", ".\\SWAPPED.wav", "sub\\..\\swapped.WAV"}) {
    SCOPED_TRACE(target);
    fs::create_directories(programs.work() + "/sub");
    const ProgramResult refused = programs.Windows({"--repair", target, "Swapped.wav"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(ReadText(recording), before);
  }
}

TEST(SignalViewWindows, ZipRunsFromAFolderWithABlankAndLettersBeyondAscii) {
  TwoPrograms programs(/*zip=*/true);
  const std::string recording = "Aufnahme \xC3\xBC.wav";
  const ProgramResult made =
      programs.Windows({"--bytes", "7E AA 92 01 23 45 67 89 AB 7E", "--repeat", "8", "--format",
                        "wav", "-o", recording},
                       "tonegen.exe");
  ASSERT_EQ(made.exitCode, 0);
  const ProgramResult linux = programs.Linux({"--json", recording});
  ASSERT_EQ(linux.exitCode, 0);
  EXPECT_NE(linux.output.find("\"frames\": [{"), std::string::npos) << linux.output;
  EXPECT_EQ(programs.Windows({"--json", recording}).output, linux.output);
  EXPECT_EQ(programs.Windows({"--version"}).output, "SignalView " BEACON_DECODER_VERSION "\n");
}

TEST(SignalViewWindows, CtrlCDuringSummaryLeavesNoFileBehind) {
  TwoPrograms programs;
  programs.MakeRecording("long.wav", {"--format", "wav", "--repeat", "200"});
  ASSERT_EQ(programs.Linux({"--summary", "long.wav"}).exitCode, 0);
  // From here the replayed SoX writes half the samples and then works on
  // until it is ended.
  WriteText(programs.WindowsFolder() + "/sox-replies/hold", "");
  const auto before = std::distance(fs::directory_iterator(programs.work()), fs::directory_iterator());
  const std::string line = "\"" + programs.WindowsFolder() + "/SignalView.exe\" --summary long.wav";
  const ProgramResult pressed = RunProgram({WINE_PATH, CTRL_C_PATH, line}, programs.work());
  EXPECT_EQ(WithoutCarriageReturns(pressed.output), "exit 130, left 0, sox 0\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(programs.work()), fs::directory_iterator()), before);
}

// --report writes the picture as PNG, 1200 x 900 as on Linux; the
// recording as its target, by another spelling, is refused and kept.
TEST(SignalViewWindows, ReportWritesThePictureAndNeverOverTheRecording) {
  TwoPrograms programs;
  programs.MakeRecording("noise.raw", {"--snr", "10", "--seed", "1"});
  const ProgramResult written = programs.Windows({"--raw", "--report", "picture ä.png", "noise.raw"});
  ASSERT_EQ(written.exitCode, 0) << written.output;
  const std::string png = ReadText(programs.work() + "/picture ä.png");
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  const auto number = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(number(16), 1200);
  EXPECT_EQ(number(20), 900);
  const std::string before = ReadText(programs.work() + "/noise.raw");
  const ProgramResult refused = programs.Windows({"--raw", "--report", ".\\NOISE.raw", "noise.raw"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(ReadText(programs.work() + "/noise.raw"), before);
}

}  // namespace
