// SignalView run as scripts run it: its frames against the Demodulator's
// target file, its hint for each kind of fault, and what it does with a
// file it cannot read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/signalview/recording_families.h"
#include "tests/support/run_program.h"
#include "tests/support/system_refusals.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x7E};

ToneSignalOptions Frames() {
  ToneSignalOptions options;
  options.repetitions = 5;
  options.gapBits = 16;
  options.trailingSilence = 0.02;
  return options;
}

// kFrame as the JSON writes it.
const char kFrameHex[] = "7EAA920123456789AB7E";

// The "bytes" of every frame that the JSON lists, one after another.
std::string FrameBytes(const std::string& json) {
  std::string all;
  const std::string key = "\"bytes\": \"";
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
    at += key.size();
    all += json.substr(at, json.find('"', at) - at);
  }
  return all;
}

// Upper-case hex digits in pairs read back as bytes; nothing for other text.
std::optional<Bytes> FromHex(const std::string& hex) {
  static const std::string kDigits = "0123456789ABCDEF";
  if (hex.size() % 2 != 0 || hex.find_first_not_of(kDigits) != std::string::npos) return {};
  Bytes bytes;
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(kDigits.find(hex[at]) << 4 | kDigits.find(hex[at + 1])));
  }
  return bytes;
}

TEST(SignalViewProgram, FramesAreTheDemodulatorsTargetFile) {
  TempFolder folder;
  ToneSignalOptions noisy = Frames();
  noisy.snrDb = 11;
  ToneSignalOptions cut = Frames();
  cut.trailingSilence = 0;
  std::mt19937 random(7);
  Bytes randomBytes(200003);
  for (std::uint8_t& byte : randomBytes) byte = static_cast<std::uint8_t>(random());
  // Frames of random bytes and lengths through noise: they end wherever six
  // 1 bits happen to come, some are damaged, the last one is cut off.
  Bytes randomFrames;
  for (int frame = 0; frame < 60; ++frame) {
    randomFrames.insert(randomFrames.end(), {0xFF, 0x7E, 0xAA, 0x92});
    for (unsigned k = random() % 12; k > 0; --k)
      randomFrames.push_back(static_cast<std::uint8_t>(random()));
  }
  ToneSignalOptions noisyRandom;
  noisyRandom.snrDb = 13;
  noisyRandom.trailingSilence = 0;
  const std::vector<Bytes> inputs = {
      EncodeRawS32(GenerateToneSignal(kFrame, Frames())),
      EncodeRawS32(GenerateToneSignal(kFrame, noisy)),
      EncodeRawS32(GenerateToneSignal(kFrame, cut)),
      EncodeRawS32(GenerateToneSignal(randomFrames, noisyRandom)),
      randomBytes,
  };
  std::size_t found = 0;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    SCOPED_TRACE(k);
    WriteFile(folder.File("in.raw"), inputs[k]);
    ASSERT_EQ(
        RunProgram({DEMODULATOR_PATH, folder.File("in.raw"), folder.File("out.bin")}).exitCode, 0);
    const ProgramResult json =
        RunProgram({SIGNALVIEW_PATH, "--raw", "--json", folder.File("in.raw")});
    ASSERT_EQ(json.exitCode, 0);
    const Bytes target = ReadFile(folder.File("out.bin"));
    EXPECT_EQ(FromHex(FrameBytes(json.output)), std::optional<Bytes>(target));
    found += target.size();
  }
  EXPECT_GT(found, 300u);
}

// A recording made by tonegen, then changed by SoX or cut short, and the
// hints SignalView must give for it: exactly these, none besides.
struct FaultCase {
  const char* kind;
  std::vector<std::string> tonegen;  // besides the format (and the frames, unless given)
  std::vector<std::string> sox;      // effects and options, IN and OUT for the files
  std::vector<std::string> hints;
  bool raw = false;
  std::size_t keepBytes = 0;  // cut the file to this many bytes
};

// Twenty frames, 1.6 s.
const char kFaultBytes[] = "7E AA 92 01 23 45 67 89 AB 7E";

const FaultCase kFaultCases[] = {
    // Faults that lose frames.
    {"DC offset", {"--dc", "0.2"}, {}, {"dc_offset"}},
    {"mains hum above the tones", {"--hum", "50", "--hum-level", "0.45"}, {}, {"hum"}},
    {"white noise", {"--snr", "8"}, {}, {"low_snr"}},
    {"a receiver's audio filter", {"--snr", "6", "--noise", "band"}, {}, {"low_snr"}},
    {"pink noise", {"--snr", "6", "--noise", "pink"}, {}, {"low_snr"}},
    {"GSM codec", {}, {"-D", "IN", "-r", "8000", "OUT.gsm"}, {"lossy_codec"}},
    {"echo", {"--echo", "0.0004:0.9"}, {}, {"tone_imbalance"}},
    {"sender's clock 3 % fast", {"--clock-error", "3"}, {}, {"clock_error"}},
    {"sender's clock 3 % fast, in noise",
     {"--clock-error", "3", "--snr", "10"},
     {},
     {"clock_error", "low_snr"}},
    {"large DC offset", {"--dc", "0.6"}, {}, {"dc_offset"}},
    {"tuned 100 Hz low, in noise",
     {"--one-hz", "1100", "--zero-hz", "1700", "--snr", "10"},
     {},
     {"tone_offset", "low_snr"}},
    {"drifting tones", {"--drift", "300"}, {}, {"tone_drift"}},
    {"dropout", {"--dropout", "0.5:0.05"}, {}, {"dropout"}},
    {"dropout that cuts a frame short", {"--dropout", "1.0:0.02"}, {}, {"dropout"}},
    {"silence of 0.5 s inside a frame", {"--dropout", "1.0:0.5"}, {}, {"dropout"}},
    {"dropout filled by SoX's dither",
     {"--dropout", "1.0:0.02"},
     {"IN", "OUT.wav", "gain", "-0.01"},
     {"dropout"}},
    {"second transmitter", {"--overlap", "0.5"}, {}, {"overlap"}},
    {"header states the wrong rate",
     {"--rate", "44100", "--label-rate", "48000"},
     {},
     {"rate_mismatch"}},
    {"header states the wrong rate, tones drifting",
     {"--rate", "44100", "--label-rate", "48000", "--drift", "100", "--drift-period", "0.7"},
     {},
     {"rate_mismatch"}},
    {"raw file at 22050", {"--rate", "22050", "--format", "raw"}, {}, {"rate_mismatch"}, true},
    {"raw file of 16-bit samples", {"--format", "raw16"}, {}, {"wrong_format"}, true},
    {"raw file big-endian", {"--format", "raw32be"}, {}, {"wrong_format"}, true},
    {"16-bit WAV file given as raw",
     {},
     {"-t", "raw", "-r", "48000", "-e", "signed-integer", "-b", "32", "-c", "1", "IN", "-b", "16",
      "OUT.wav"},
     {"wrong_format"},
     true},
    {"channels cancel", {"--channels", "2", "--cancel"}, {}, {"channels_cancel"}},
    {"truncated file", {}, {}, {"damaged_file"}, false, 60000},
    {"quiet 8-bit audio", {"--bits", "8", "--amplitude", "0.02"}, {}, {"exact_zeros"}},
    {"swapped tones", {"--swap"}, {}, {"tones_swapped"}},
    {"tuned 250 Hz high", {"--one-hz", "1450", "--zero-hz", "2050"}, {}, {"tone_offset"}},
    {"silence", {"--amplitude", "0"}, {}, {"no_tones"}},
    {"sync word damaged", {"--bytes", "7E AA 93 01 23 45 67 89 AB 7E"}, {}, {"frames_lost"}},
    // Recordings that decode in full: SoX's dither in the silences is no
    // fault, clipping is only a warning.
    {"clean", {}, {}, {}},
    {"gain of 0.01 dB", {}, {"IN", "OUT.wav", "gain", "-0.01"}, {}},
    {"half the level", {}, {"IN", "OUT.wav", "vol", "0.5"}, {}},
    {"polarity inverted", {}, {"IN", "OUT.wav", "vol", "-1"}, {}},
    {"tremolo of 3 Hz", {}, {"IN", "OUT.wav", "tremolo", "3", "40"}, {}},
    {"clipped", {"--amplitude", "3"}, {}, {"clipping"}},
    {"square wave", {}, {"IN", "OUT.wav", "gain", "60"}, {"clipping"}},
    {"8 kHz recording", {"--rate", "8000"}, {}, {}},
    {"tones drifting fast, decoded", {"--drift", "200", "--drift-period", "0.5"}, {}, {}},
    {"u-law at 8 kHz", {}, {"IN", "-e", "u-law", "-r", "8000", "OUT.wav"}, {}},
    // Every frame ends in END, but the bit clock slipped bits in each.
    {"sender's clock 2.5 % slow", {"--clock-error", "-2.5"}, {}, {"clock_error"}},
};

TEST(SignalViewProgram, EachFaultGetsItsHintAndNoOther) {
  TempFolder folder;
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.kind);
    const std::string made = folder.File(c.raw ? "made.raw" : "made.wav");
    std::vector<std::string> tonegen = {TONEGEN_PATH,          "--repeat", "20",
                                        "--gap-bits",          "16",       "--format",
                                        c.raw ? "raw" : "wav", "-o",       made};
    if (std::find(c.tonegen.begin(), c.tonegen.end(), "--bytes") == c.tonegen.end()) {
      tonegen.insert(tonegen.end(), {"--bytes", kFaultBytes});
    }
    tonegen.insert(tonegen.end(), c.tonegen.begin(), c.tonegen.end());
    ASSERT_EQ(RunProgram(tonegen).exitCode, 0);
    std::string recording = made;
    if (!c.sox.empty()) {
      const std::vector<std::string> sox =
          SoxCommand(SOX_PATH, c.sox, made, "", folder.File("changed"), &recording);
      ASSERT_EQ(RunProgram(sox).exitCode, 0);
    }
    if (c.keepBytes > 0) {
      Bytes bytes = ReadFile(made);
      bytes.resize(c.keepBytes);
      WriteFile(made, bytes);
    }
    std::vector<std::string> arguments = {SIGNALVIEW_PATH, "--summary", recording};
    if (c.raw) arguments.insert(arguments.begin() + 1, "--raw");
    const ProgramResult result = RunProgram(arguments);
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(SummaryHintCodes(result.output), c.hints) << result.output;
    const std::size_t hints = result.output.find("Hints:\n");
    for (std::size_t at = result.output.find("\n  ", hints);
         hints != std::string::npos && at != std::string::npos;
         at = result.output.find("\n  ", at + 1)) {
      const std::string sentence =
          result.output.substr(at + 1, result.output.find('\n', at + 1) - at - 1);
      EXPECT_EQ(sentence.back(), '.') << sentence;
      EXPECT_EQ(sentence.find(". "), std::string::npos) << sentence;  // one sentence
    }
  }
}

TEST(SignalViewProgram, UnreadableFileExitsWith2AndWritesNothing) {
  TempFolder work;
  TempFolder temporary;
  WriteFile(work.File("notes.wav"), Bytes{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
  setenv("TMPDIR", temporary.path().c_str(), 1);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{SIGNALVIEW_PATH, "--summary", "notes.wav"},
        std::vector<std::string>{SIGNALVIEW_PATH, "--json", "missing.wav"},
        std::vector<std::string>{SIGNALVIEW_PATH, "--raw", "--json", "."},
        std::vector<std::string>{SIGNALVIEW_PATH, "--report", "out.png", "missing.wav"}}) {
    SCOPED_TRACE(arguments[2]);
    const ProgramResult result = RunProgram(arguments, work.path());
    EXPECT_EQ(result.exitCode, 2);
  }
  unsetenv("TMPDIR");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.path()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

// Long enough that the pass reads SoX's file while SoX still writes it.
TEST(SignalViewProgram, ConversionIsWholeAndLeavesNoFilesBehind) {
  TempFolder work;
  TempFolder temporary;
  ToneSignalOptions options = Frames();
  options.repetitions = 150;
  options.sampleRate = 44100;
  WriteFile(work.File("frames.wav"), EncodeWav16(GenerateToneSignal(kFrame, options), 44100));
  setenv("TMPDIR", temporary.path().c_str(), 1);
  const ProgramResult result = RunProgram({SIGNALVIEW_PATH, "--json", "frames.wav"}, work.path());
  unsetenv("TMPDIR");
  EXPECT_EQ(result.exitCode, 0);
  std::string frames;
  for (int k = 0; k < options.repetitions; ++k) frames += kFrameHex;
  EXPECT_EQ(FrameBytes(result.output), frames);
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
  EXPECT_FALSE(std::filesystem::exists(work.File("temp.wav")));
}

// A recording whose name holds wildcards, beside a file that the pattern
// matches, or that SoX would otherwise take for a command or an address:
// SignalView reads the recording itself, never the other, and runs nothing.
TEST(SignalViewProgram, WildcardsInTheNameReachSoxAsAName) {
  TempFolder work;
  const Bytes recording = EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000);
  ToneSignalOptions longer = Frames();
  longer.repetitions = 3 * Frames().repetitions;
  const Bytes other = EncodeWav16(GenerateToneSignal(kFrame, longer), 48000);
  const std::string samples = "\"samples\": " + std::to_string((recording.size() - 44) / 2) + ",";
  for (const auto& [name, matched] : std::vector<std::pair<std::string, std::string>>{
           {"[1].wav", "1.wav"},
           {"*.wav", "a.wav"},
           {"?.wav", "b.wav"},
           {"|touch ran; cat c.wav #.wav", "c.wav"},
           {"http://d/$(touch ran).wav", "d.wav"}}) {
    SCOPED_TRACE(name);
    const std::string folder = work.File(matched + ".d");
    std::filesystem::create_directories(std::filesystem::path(folder + "/" + name).parent_path());
    WriteFile(folder + "/" + name, recording);
    WriteFile(folder + "/" + matched, other);
    const ProgramResult result = RunProgram({SIGNALVIEW_PATH, "--json", name}, folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find(samples), std::string::npos) << result.output.substr(0, 200);
    EXPECT_FALSE(std::filesystem::exists(folder + "/ran"));
  }
}

// The picture is never written over the recording, whatever the target's
// spelling: the recording stays as it was and nothing else appears.
TEST(SignalViewProgram, ReportRefusesTheRecordingAsItsTarget) {
  TempFolder work;
  const Bytes recording = EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000);
  WriteFile(work.File("keep.wav"), recording);
  std::filesystem::create_directory(work.File("sub"));
  std::filesystem::create_symlink("../keep.wav", work.File("sub/link.png"));
  std::filesystem::create_hard_link(work.File("keep.wav"), work.File("sub/hard.png"));
  for (const std::string& target :
       {std::string("keep.wav"), work.File("keep.wav"), std::string("./sub/../keep.wav"),
        std::string("sub/link.png"), std::string("sub/hard.png")}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(RunProgram({SIGNALVIEW_PATH, "--report", target, "keep.wav"}, work.path()).exitCode,
              1);
    EXPECT_TRUE(ReadFile(work.File("keep.wav")) == recording);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(work.path())) {
    names.push_back(entry.path().lexically_relative(work.path()).string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"keep.wav", "sub", "sub/hard.png", "sub/link.png"}));
}

// Under a limit on memory or on open files the report ends with the
// picture, or with exit 1 or 2 and a message: never by a signal, never in
// a wait without end (the run, a second's work, is given two minutes).
TEST(SignalViewProgram, ReportUnderLimitsEndsWithThePictureOrAMessage) {
  TempFolder work;
  WriteFile(work.File("rec.wav"), EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000));
  std::vector<std::string> limits = {"--nofile=10", "--nofile=12", "--nofile=14", "--nofile=16"};
#if !defined(__SANITIZE_ADDRESS__)
  // A sanitized build reserves far more address space than these. From 80
  // to 100 MB Qt's own start, its fonts or the picture run short, each
  // somewhere else from run to run.
  for (const int megabytes : {80, 84, 88, 92, 96, 100, 128, 192, 256}) {
    limits.push_back("--as=" + std::to_string(megabytes << 20));
  }
#endif
  for (const std::string& limit : limits) {
    SCOPED_TRACE(limit);
    std::filesystem::remove(work.File("out.png"));
    const ProgramResult run = RunProgram(
        {"/bin/sh", "-c",
         "timeout -s KILL 120 /usr/bin/prlimit " + limit +
             " \"$0\" --report out.png rec.wav 2>&1; echo \"exit $?\"",
         SIGNALVIEW_PATH},
        work.path());
    const std::string& output = run.output;
    if (std::filesystem::exists(work.File("out.png"))) {
      EXPECT_TRUE(output.size() >= 7 && output.compare(output.size() - 7, 7, "exit 0\n") == 0)
          << output;
    } else {
      EXPECT_TRUE(output.find("exit 1\n") != std::string::npos ||
                  output.find("exit 2\n") != std::string::npos)
          << output;
      EXPECT_NE(output.find("SignalView: "), std::string::npos) << output;
    }
  }
}

// With few files to open the window ends with a message, never inside
// GLib's event loop, whose threads each need one.
TEST(SignalViewProgram, WindowWithFewFilesEndsWithAMessage) {
  TempFolder work;
  WriteFile(work.File("rec.wav"), EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000));
  for (const char* limit : {"--nofile=10", "--nofile=12", "--nofile=14", "--nofile=16"}) {
    SCOPED_TRACE(limit);
    const ProgramResult run = RunProgram(
        {"/bin/sh", "-c",
         std::string("QT_QPA_PLATFORM=offscreen timeout -s KILL 120 /usr/bin/prlimit ") + limit +
             " \"$0\" rec.wav 2>&1; echo \"exit $?\"",
         SIGNALVIEW_PATH},
        work.path());
    EXPECT_EQ(run.output, "SignalView: too few files can be opened for the window\nexit 1\n");
  }
}

// On a disk too small for the picture the report fails with exit 1, says
// why and nothing more, and leaves nothing, not even a part of the picture;
// with room it leaves the picture alone. The disk is a small tmpfs in a
// mount namespace of its own; a device that is full is written in place and
// fails the same way.
TEST(SignalViewProgram, ReportOntoAFullDiskLeavesNothing) {
  SKIP_WITHOUT_PRIVATE_MOUNT();
  TempFolder work;
  WriteFile(work.File("in.wav"), EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000));
  // A runtime folder of its own keeps Qt from warning about a missing one.
  std::filesystem::create_directory(work.File("runtime"));
  std::filesystem::permissions(work.File("runtime"), std::filesystem::perms::owner_all);
  const std::string report = "XDG_RUNTIME_DIR=runtime \"$0\" --report \"$1\" in.wav 2>&1\n";
  EXPECT_EQ(RunProgram({"/bin/sh", "-c", report + "echo \"exit $?\"", SIGNALVIEW_PATH, "/dev/full"},
                       work.path())
                .output,
            "SignalView: cannot write /dev/full: No space left on device\nexit 1\n");
  const std::string script = "mount -t tmpfs -o size=512k none \"$1\" || exit 99\n"
                             "head -c \"$2\" /dev/zero > \"$1/filler\"\n"
                             "set -- \"$1/out.png\" \"$1\"\n" +
                             report + "echo \"exit $?\"; ls -A \"$2\"\n";
  const std::string disk = work.File("disk");
  std::filesystem::create_directory(disk);
  struct Case {
    const char* filler;
    std::string output;
  };
  for (const Case& test : {Case{"0", "exit 0\nfiller\nout.png\n"},
                           Case{"499712", "SignalView: cannot write " + disk +
                                              "/out.png: No space left on device\nexit 1\nfiller\n"}}) {
    SCOPED_TRACE(test.filler);
    std::vector<std::string> command = PrivateMountCommand();
    command.insert(command.end(), {"sh", "-c", script, SIGNALVIEW_PATH, disk, test.filler});
    const ProgramResult result = RunProgram(command, work.path());
    EXPECT_EQ(result.output, test.output);
  }
}

// SoX's stand-in: it notes its process id in "pid" beside itself, then
// writes samples to its standard output, slowly, until nobody reads them.
// SoX's stand-in, slow in the phase that the file "slow" beside it names:
// "converting" writes samples to its standard output, slowly, until nobody
// reads them; "describing" (an output of -n: what SoX tells of the
// recording) takes long before it tells anything. The slow one notes its
// process id in "pid" beside it; the other one is quick.
const char kSlowSox[] =
    "#!/bin/sh\n"
    "here=${0%/*}\n"
    "phase=converting\n"
    "for argument; do [ \"$argument\" = -n ] && phase=describing; done\n"
    "if [ \"$phase\" != \"$(cat \"$here/slow\")\" ]; then\n"
    "  [ $phase = converting ] && head -c 40000 /dev/zero\n"
    "  exit 0\n"
    "fi\n"
    "echo $$ > \"$here/pid.part\" && mv \"$here/pid.part\" \"$here/pid\"\n"
    "[ $phase = describing ] && exec sleep 60\n"
    "while head -c 4096 /dev/zero && printf 'In:0.00%%\\r' >&2; do sleep 0.02; done\n";

// Neither running nor waiting to be waited for.
bool Gone(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(") ");
  return end == std::string::npos || stat[end + 2] == 'Z';
}

template <typename Condition>
bool Within(double seconds, Condition condition) {
  for (int k = 0; k < seconds * 100; ++k) {
    if (condition()) return true;
    usleep(10000);
  }
  return condition();
}

// A signal that ends SignalView while SoX converts or describes the
// recording, on the command line and in the window, ends its SoX too, gives
// the exit status 128 + the signal's number and leaves nothing in the
// temporary folder; after SIGKILL during a conversion SoX ends at its next
// write of its progress (it writes the samples into the file itself), and
// the kernel frees the samples.
TEST(SignalViewProgram, EveryEndWhileSoxRunsLeavesNothing) {
  TempFolder work;
  TempFolder temporary;
  const std::string soxFolder = work.File("slow-sox");
  std::filesystem::create_directory(soxFolder);
  WriteText(soxFolder + "/sox", kSlowSox);
  std::filesystem::permissions(soxFolder + "/sox", std::filesystem::perms::owner_all);
  WriteText(work.File("in.wav"), "the stand-in does not read it");
  const std::string path = soxFolder + ":" + std::getenv("PATH");
  const std::string tmpdir = "TMPDIR=" + temporary.path();
  const std::string searchPath = "PATH=" + path;
  // Qt's own folder, which it would otherwise make in the temporary folder.
  std::filesystem::create_directory(work.File("runtime"));
  std::filesystem::permissions(work.File("runtime"), std::filesystem::perms::owner_all);
  const std::string runtime = "XDG_RUNTIME_DIR=" + work.File("runtime");
  char* const environment[] = {
      const_cast<char*>(tmpdir.c_str()), const_cast<char*>(searchPath.c_str()),
      const_cast<char*>(runtime.c_str()), const_cast<char*>("QT_QPA_PLATFORM=offscreen"), nullptr};
  struct End {
    std::string phase;
    bool window;
    int signal;
  };
  const End ends[] = {
      {"converting", false, SIGINT},  {"converting", false, SIGTERM},
      {"converting", false, SIGHUP},  {"converting", false, SIGKILL},
      {"converting", true, SIGINT},   {"converting", true, SIGTERM},
      {"converting", true, SIGHUP},   {"converting", true, SIGKILL},
      {"describing", false, SIGTERM}, {"describing", true, SIGINT},
  };
  for (const auto& [phase, window, signal] : ends) {
    SCOPED_TRACE(phase + (window ? ", window, " : ", --summary, ") + strsignal(signal));
    WriteText(soxFolder + "/slow", phase);
    std::filesystem::remove(soxFolder + "/pid");
    const char* const arguments[] = {SIGNALVIEW_PATH, window ? "in.wav" : "--summary",
                                     window ? nullptr : "in.wav", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work.path().c_str());
    pid_t program = 0;
    ASSERT_EQ(posix_spawn(&program, SIGNALVIEW_PATH, &actions, nullptr,
                          const_cast<char* const*>(arguments), environment),
              0);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_TRUE(Within(20, [&] { return FileExists(soxFolder + "/pid"); }));
    const pid_t sox = std::stoi(ReadText(soxFolder + "/pid"));
    usleep(100000);  // well into the phase
    ASSERT_EQ(kill(program, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    if (signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    }
    EXPECT_TRUE(Within(signal == SIGKILL ? 10 : 0.5, [&] { return Gone(sox); }));
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
  }
}

// A signal that ends SignalView while it writes its output, the repaired
// recording or the picture, gives the exit status 128 + the signal's number
// and leaves nothing in the target's folder, not even the file under its
// temporary name. SignalView is stopped as soon as that file holds data
// (--repair makes an empty one and removes it at once before its work, to
// find out early whether it can write), so that the signal comes in the
// middle of the write.
TEST(SignalViewProgram, EveryEndWhileWritingTheOutputLeavesNothing) {
  TempFolder work;
  ASSERT_EQ(RunProgram({TONEGEN_PATH, "--format", "wav", "--swap", "--repeat", "300", "--gap-bits",
                        "16", "--bytes", "7E AA 92 01 23 45 67 89 AB 7E", "-o", "swapped.wav"},
                       work.path())
                .exitCode,
            0);
  const std::string out = work.File("out");
  std::filesystem::create_directory(out);
  struct End {
    const char* option;
    const char* target;
    int signal;
  };
  // Whether SignalView was stopped while its output still had the
  // temporary name; false when the write ended first, on a slow machine
  // between seeing the data and the stop, and the try is made again.
  const auto endWhileWriting = [&work, &out](const End& end) {
    const std::string target = "out/" + std::string(end.target);
    const char* const arguments[] = {SIGNALVIEW_PATH, end.option, target.c_str(), "swapped.wav",
                                     nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work.path().c_str());
    pid_t program = 0;
    EXPECT_EQ(posix_spawn(&program, SIGNALVIEW_PATH, &actions, nullptr,
                          const_cast<char* const*>(arguments), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    const std::string temporary = out + "/." + end.target + "." + std::to_string(program) + ".0";
    const auto holdsData = [&temporary] {
      std::error_code missing;
      const std::uintmax_t size = std::filesystem::file_size(temporary, missing);
      return !missing && size > 0;
    };
    for (int k = 0; k < 60000 && !holdsData(); ++k) usleep(1000);
    EXPECT_EQ(kill(program, SIGSTOP), 0);
    int status = 0;
    EXPECT_EQ(waitpid(program, &status, WUNTRACED), program);
    const bool stopped = WIFSTOPPED(status);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      names.push_back(entry.path().string());
    }
    const bool writing = stopped && names == std::vector<std::string>{temporary};
    if (stopped) {
      kill(program, writing ? end.signal : SIGKILL);
      kill(program, SIGCONT);
      waitpid(program, &status, 0);
    }
    if (writing) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + end.signal) << status;
      // The signal may reach another thread while the writing one renames
      // the finished file: then the whole output is there, under its name.
      std::vector<std::string> left;
      for (const auto& entry : std::filesystem::directory_iterator(out)) {
        left.push_back(entry.path().filename().string());
      }
      EXPECT_TRUE(left.empty() || left == std::vector<std::string>{end.target})
          << testing::PrintToString(left);
    }
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    return writing;
  };
  for (const End& end : {End{"--repair", "r.wav", SIGINT}, End{"--repair", "r.wav", SIGTERM},
                         End{"--repair", "r.wav", SIGHUP}, End{"--report", "p.png", SIGTERM}}) {
    SCOPED_TRACE(std::string(end.option) + ", " + strsignal(end.signal));
    bool hit = false;
    for (int attempt = 0; attempt < 5 && !hit; ++attempt) hit = endWhileWriting(end);
    EXPECT_TRUE(hit) << "the write always ended before the stop";
  }
}

// A command line it cannot take: why, then the usage, on standard error;
// exit code 2.
TEST(SignalViewProgram, BadArgumentsGiveTheReasonAndTheUsage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string reason;
  };
  const Case cases[] = {
      {{"--json"}, "no recording given"},
      {{"--bogus", "a.wav"}, "unknown option: --bogus"},
      {{"--raw", "a.wav", "-x"}, "unknown option: -x"},
      {{"--json", "--summary", "a.wav"},
       "one of --summary, --json, --report, --repair and --listen at a time"},
      {{"a.wav", "b.wav"}, "one recording at a time"},
      {{"--report"}, "--report needs a file name"},
      {{"--repair", "out.wav", "--", "a.wav", "b.wav"}, "one recording at a time"},
      {{"--listen"}, "--listen needs a source"},
      {{"--listen", "-", "a.wav"}, "--listen takes no recording"},
      {{"--listen", "udp:70000"}, "--listen: the port must be from 1 to 65535 in udp:70000"},
      {{"--listen", "-", "--udp-format", "s16le"}, "--udp-format goes with a udp: source only"},
      {{"--listen", "udp:7355", "--udp-format", "u8"},
       "--udp-format: unknown encoding u8 (s16le, s16be, s32le or f32le)"},
      {{"--folder", "x", "a.wav"}, "--udp-format and --folder go with --listen"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.reason);
    std::vector<std::string> command = {"/bin/sh", "-c", "\"$@\" 2>&1 >/dev/null", "sh",
                                        SIGNALVIEW_PATH};
    command.insert(command.end(), test.arguments.begin(), test.arguments.end());
    const ProgramResult result = RunProgram(command);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), "SignalView: " + test.reason);
    EXPECT_NE(result.output.find("\nusage: SignalView "), std::string::npos) << result.output;
  }
}

}  // namespace
