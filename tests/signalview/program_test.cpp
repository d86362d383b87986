// SignalView run as scripts run it: its frames against the Demodulator's
// target file, its sentences for recordings that do not decode, and what it
// does with a file it cannot read.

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

#include "tests/support/run_program.h"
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

// An unsigned 8-bit mono WAV file, rounded without dither.
Bytes Wav8(const std::vector<double>& samples, std::uint32_t rate) {
  Bytes out;
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
  };
  const std::uint32_t size = static_cast<std::uint32_t>(samples.size());
  for (const char* tag : {"RIFF"}) out.insert(out.end(), tag, tag + 4);
  put(36 + size, 4);
  for (const char* tag : {"WAVEfmt "}) out.insert(out.end(), tag, tag + 8);
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate, 4);
  put(1, 2);
  put(8, 2);
  for (const char* tag : {"data"}) out.insert(out.end(), tag, tag + 4);
  put(size, 4);
  for (const double sample : samples) {
    out.push_back(
        static_cast<std::uint8_t>(128 + std::lround(std::clamp(sample, -1.0, 1.0) * 127)));
  }
  return out;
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

// One sentence each for recordings that give no frames, as SoX converts
// them from WAV files.
TEST(SignalViewProgram, SummaryExplainsWhyNothingDecodes) {
  TempFolder folder;
  ToneSignalOptions noisy = Frames();
  noisy.snrDb = 10;
  ToneSignalOptions swapped = Frames();
  std::swap(swapped.oneFrequency, swapped.zeroFrequency);
  ToneSignalOptions tunedHigh = Frames();
  tunedHigh.oneFrequency += 250;
  tunedHigh.zeroFrequency += 250;
  ToneSignalOptions quiet = Frames();
  quiet.amplitude = 0.1;
  struct Case {
    const char* name;
    Bytes wav;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"noisy.wav", EncodeWav16(GenerateToneSignal(kFrame, noisy), 48000), "low_snr"},
      {"swapped.wav", EncodeWav16(GenerateToneSignal(kFrame, swapped), 48000), "tones_swapped"},
      {"high.wav", EncodeWav16(GenerateToneSignal(kFrame, tunedHigh), 48000), "tone_offset"},
      {"quiet8.wav", Wav8(GenerateToneSignal(kFrame, quiet), 48000), "exact_zeros"},
      {"silence.wav", EncodeWav16(std::vector<double>(48000, 0.0), 48000), "no_tones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder.File(c.name), c.wav);
    const ProgramResult result = RunProgram({SIGNALVIEW_PATH, "--summary", folder.File(c.name)});
    ASSERT_EQ(result.exitCode, 0);
    const std::size_t hint = result.output.find(std::string("  ") + c.code + ": ");
    ASSERT_NE(hint, std::string::npos) << result.output;
    const std::string sentence = result.output.substr(hint, result.output.find('\n', hint) - hint);
    EXPECT_EQ(sentence.back(), '.');
    EXPECT_EQ(sentence.find(". "), std::string::npos) << sentence;  // one sentence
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
// matches: SignalView reads the recording itself, never the other.
TEST(SignalViewProgram, WildcardsInTheNameReachSoxAsAName) {
  TempFolder work;
  const Bytes recording = EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000);
  ToneSignalOptions longer = Frames();
  longer.repetitions = 3 * Frames().repetitions;
  const Bytes other = EncodeWav16(GenerateToneSignal(kFrame, longer), 48000);
  const std::string samples = "\"samples\": " + std::to_string((recording.size() - 44) / 2) + ",";
  for (const auto& [name, matched] : std::vector<std::pair<std::string, std::string>>{
           {"[1].wav", "1.wav"}, {"*.wav", "a.wav"}, {"?.wav", "b.wav"}}) {
    SCOPED_TRACE(name);
    const std::string folder = work.File(matched + ".d");
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/" + name, recording);
    WriteFile(folder + "/" + matched, other);
    const ProgramResult result = RunProgram({SIGNALVIEW_PATH, "--json", name}, folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find(samples), std::string::npos) << result.output.substr(0, 200);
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

// On a disk too small for the picture the report fails with exit 1 and
// leaves nothing, not even a part of the picture; with room it leaves the
// picture alone. The disk is a small tmpfs in a mount namespace of its own;
// a device that is full is written in place and fails the same way.
TEST(SignalViewProgram, ReportOntoAFullDiskLeavesNothing) {
  TempFolder work;
  WriteFile(work.File("in.wav"), EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000));
  EXPECT_EQ(RunProgram({SIGNALVIEW_PATH, "--report", "/dev/full", "in.wav"}, work.path()).exitCode,
            1);
  const std::string script =
      "mount -t tmpfs -o size=512k none \"$1\" || exit 99\n"
      "head -c \"$2\" /dev/zero > \"$1/filler\"\n"
      "\"$3\" --report \"$1/out.png\" in.wav\n"
      "echo \"exit $?\"; ls -A \"$1\"\n";
  std::filesystem::create_directory(work.File("disk"));
  struct Case {
    const char* filler;
    const char* output;
  };
  for (const Case& test :
       {Case{"0", "exit 0\nfiller\nout.png\n"}, Case{"499712", "exit 1\nfiller\n"}}) {
    SCOPED_TRACE(test.filler);
    const ProgramResult result = RunProgram({"/usr/bin/unshare", "-rm", "sh", "-c", script, "sh",
                                             work.File("disk"), test.filler, SIGNALVIEW_PATH},
                                            work.path());
    if (result.exitCode == 99) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(result.output, test.output);
  }
}

// SoX's stand-in: it notes its process id in "pid" beside itself, then
// writes samples to its standard output, slowly, until nobody reads them.
const char kSlowSox[] =
    "#!/bin/sh\n"
    "echo $$ > \"${0%/*}/pid.part\" && mv \"${0%/*}/pid.part\" \"${0%/*}/pid\"\n"
    "while head -c 4096 /dev/zero; do sleep 0.02; done\n";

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

// A signal that ends SignalView during a conversion, on the command line
// and in the window, ends its SoX too, gives the exit status 128 + the
// signal's number and leaves nothing in the temporary folder; after SIGKILL
// SoX ends at its next write, and the kernel frees the samples.
TEST(SignalViewProgram, EveryEndDuringAConversionLeavesNothing) {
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
  for (const bool window : {false, true}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
      SCOPED_TRACE(std::string(window ? "window, " : "--summary, ") + strsignal(signal));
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
      usleep(100000);  // samples arrive meanwhile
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
}

TEST(SignalViewProgram, BadArgumentsGiveTheUsage) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{SIGNALVIEW_PATH, "--json"},
        std::vector<std::string>{SIGNALVIEW_PATH, "--bogus", "a.wav"},
        std::vector<std::string>{SIGNALVIEW_PATH, "--json", "--summary", "a.wav"}}) {
    EXPECT_EQ(RunProgram(arguments).exitCode, 2);
  }
}

}  // namespace
