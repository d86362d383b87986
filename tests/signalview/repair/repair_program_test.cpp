// SignalView --repair on generated recordings, one per kind of fault: each
// is repaired to most of the frames sent, and the repaired file, taken
// through Brannock's SoX step and the real Demodulator, gives exactly the
// frames that --repair reported.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/system_refusals.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/sample_encoding.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x7E};
constexpr int kFramesSent = 12;

ToneSignalOptions Frames() {
  ToneSignalOptions options;
  options.repetitions = kFramesSent;
  options.gapBits = 16;
  options.trailingSilence = 0.02;
  return options;
}

void Sox(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {SOX_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  ASSERT_EQ(RunProgram(all).exitCode, 0);
}

std::size_t Occurrences(const Bytes& haystack, const Bytes& needle) {
  std::size_t count = 0;
  for (auto at = haystack.begin();
       (at = std::search(at, haystack.end(), needle.begin(), needle.end())) != haystack.end();
       at += static_cast<std::ptrdiff_t>(needle.size())) {
    ++count;
  }
  return count;
}

// The END and CUT frames of the chosen candidate, from the table's last lines.
std::pair<std::size_t, std::size_t> ChosenFrames(const std::string& output) {
  std::size_t ended = 0;
  std::size_t cut = 0;
  // The candidate's name may hold commas: the figures are read back from their words.
  std::size_t at = output.find(" END frames (and ", output.find("Chosen: "));
  if (at == std::string::npos) return {0, 0};
  while (at > 0 && std::isdigit(static_cast<unsigned char>(output[at - 1]))) --at;
  std::sscanf(output.c_str() + at, "%zu END frames (and %zu CUT)", &ended, &cut);
  return {ended, cut};
}

// A faulty recording: tonegen's options for the fault; as separate frames,
// each between stretches of silence with noise of its own, where asked.
struct Fault {
  const char* kind;
  std::vector<std::string> options;
  bool raw = false;
  bool apart = false;
};

constexpr int kFramesApart = 20;

const Fault kFaults[] = {
    {"tone offset", {"--one-hz", "1450", "--zero-hz", "2050"}},
    {"tone offset in noise", {"--one-hz", "1450", "--zero-hz", "2050", "--snr", "8"}},
    {"drifting tones", {"--drift", "300", "--drift-period", "0.5"}},
    {"wrong rate and drifting tones",
     {"--rate", "44100", "--label-rate", "48000", "--drift", "250", "--drift-period", "1"}},
    {"swapped tones", {"--swap"}},
    {"DC offset", {"--dc", "0.6"}},
    {"mains hum", {"--hum", "50", "--hum-level", "0.6"}},
    {"white noise", {"--snr", "6"}},
    {"pink noise", {"--noise", "pink", "--snr", "6"}},
    {"sender's bit clock 3 % fast", {"--clock-error", "3"}},
    {"sender's bit clock 4 % slow", {"--clock-error", "-4"}},
    {"header states 48000, samples at 44100", {"--rate", "44100", "--label-rate", "48000"}},
    {"header states 44100, samples at 48000", {"--label-rate", "44100"}},
    {"stereo, channels cancel", {"--channels", "2", "--cancel"}},
    {"8-bit", {"--bits", "8", "--amplitude", "0.1"}},
    {"very quiet", {"--amplitude", "0.0005"}},
    {"raw at 44100", {"--format", "raw", "--rate", "44100"}, true},
    {"raw 16-bit", {"--format", "raw16"}, true},
    {"raw big-endian", {"--format", "raw32be"}, true},
    // A blind clock guess turned these frames into more END frames with wrong
    // bytes; its eye is narrower.
    {"tone offset in noise, frames apart",
     {"--one-hz", "1100", "--zero-hz", "1700", "--snr", "10"},
     false,
     true},
    {"sender's bit clock 3 % fast in noise", {"--clock-error", "3", "--snr", "10"}},
    {"stereo, channels cancel, header states 44100",
     {"--channels", "2", "--cancel", "--label-rate", "44100"}},
    {"the same, 8-bit", {"--channels", "2", "--cancel", "--label-rate", "44100", "--bits", "8"}},
    {"stereo, channels cancel, samples at 44100",
     {"--channels", "2", "--cancel", "--rate", "44100", "--label-rate", "48000"}},
    {"band noise", {"--noise", "band", "--snr", "6"}},
    {"sender's bit clock 3 % fast, tone offset",
     {"--clock-error", "3", "--one-hz", "1450", "--zero-hz", "2050"}},
    {"sender's bit clock 3 % slow, swapped tones", {"--clock-error", "-3", "--swap"}},
    {"stereo, channels cancel, in noise", {"--channels", "2", "--cancel", "--snr", "12"}},
    {"header states 48000, samples at 44100, swapped tones",
     {"--rate", "44100", "--label-rate", "48000", "--swap"}},
    {"8-bit with a tone offset",
     {"--one-hz", "1450", "--zero-hz", "2050", "--bits", "8", "--amplitude", "0.1"}},
    {"wow", {"--wow", "4:3"}},
    {"flutter in noise", {"--wow", "8:2", "--snr", "25"}},
    {"wow, sender's bit clock 2 % slow", {"--wow", "3:2", "--clock-error", "-2"}},
};

// Writes the fault's recording with tonegen (and SoX, for frames apart);
// returns how many frames it sends.
int MakeRecording(const Fault& fault, const TempFolder& folder, const std::string& recording) {
  const auto tonegen = [&fault](const std::vector<std::string>& framing, const std::string& out) {
    std::vector<std::string> arguments = {
        TONEGEN_PATH, "--bytes", "7E AA 92 01 23 45 67 89 AB 7E", "--format", "wav", "-o", out};
    arguments.insert(arguments.end(), framing.begin(), framing.end());
    arguments.insert(arguments.end(), fault.options.begin(), fault.options.end());
    EXPECT_EQ(RunProgram(arguments).exitCode, 0);
  };
  if (!fault.apart) {
    tonegen({"--repeat", std::to_string(kFramesSent), "--gap-bits", "16", "--trail", "0.02"},
            recording);
    return kFramesSent;
  }
  std::vector<std::string> parts;
  for (int k = 1; k <= kFramesApart; ++k) {
    parts.push_back(folder.File("part" + std::to_string(k) + ".wav"));
    tonegen({"--lead", "0.2", "--trail", "0.2", "--seed", std::to_string(k)}, parts.back());
  }
  parts.push_back(recording);
  Sox(parts);
  return kFramesApart;
}

TEST(Repair, EachFaultIsRepairedAndBrannockDecodesTheSameFrames) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.kind);
    TempFolder folder;
    const std::string recording = folder.File(fault.raw ? "recording.raw" : "recording.wav");
    const int sent = MakeRecording(fault, folder, recording);
    std::vector<std::string> arguments = {SIGNALVIEW_PATH};
    if (fault.raw) arguments.push_back("--raw");
    arguments.insert(arguments.end(), {"--repair", folder.File("repaired.wav"), recording});
    const ProgramResult repair = RunProgram(arguments);
    ASSERT_EQ(repair.exitCode, 0) << repair.output;
    const auto [ended, cut] = ChosenFrames(repair.output);

    // Brannock's conversion, then the Demodulator, as Brannock runs them.
    Sox({folder.File("repaired.wav"), "-t", "raw", "-c1", "-r48000", "-L", "-S", "-b", "32", "-e",
         "signed-integer", folder.File("temp.wav")});
    const Bytes repaired = ReadFile(folder.File("repaired.wav"));
    ASSERT_GT(repaired.size(), 44u);
    EXPECT_TRUE(ReadFile(folder.File("temp.wav")) == Bytes(repaired.begin() + 44, repaired.end()))
        << "SoX changed the samples";
    ASSERT_EQ(
        RunProgram({DEMODULATOR_PATH, "temp.wav", "raw_beacon_data.bin"}, folder.path()).exitCode,
        0);
    // Every frame begins with the sync word; an END frame may still hold a wrong byte.
    const Bytes frames = ReadFile(folder.File("raw_beacon_data.bin"));
    EXPECT_GT(ended, 0u) << repair.output;
    EXPECT_EQ(Occurrences(frames, {0x7E, 0xAA, 0x92}), ended + cut);
    EXPECT_GE(Occurrences(frames, kFrame), static_cast<std::size_t>(sent * 9 / 10));
  }
}

TEST(Repair, NothingBetterGivesExit3AndWritesNothing) {
  TempFolder folder;
  std::mt19937 random(3);
  std::normal_distribution<double> gaussian(0.0, 0.2);
  std::vector<double> noise(96000);
  for (double& sample : noise) sample = gaussian(random);
  const std::vector<std::pair<const char*, Bytes>> recordings = {
      {"clean.wav", EncodeWav16(GenerateToneSignal(kFrame, Frames()), 48000)},
      {"silence.wav", EncodeWav16(std::vector<double>(48000, 0.0), 48000)},
      {"noise.wav", EncodeWav16(noise, 48000)},
  };
  for (const auto& [name, wav] : recordings) {
    SCOPED_TRACE(name);
    WriteFile(folder.File(name), wav);
    const ProgramResult result =
        RunProgram({SIGNALVIEW_PATH, "--repair", folder.File("out.wav"), folder.File(name)});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("Confident frames are the measure"), std::string::npos);
    EXPECT_FALSE(FileExists(folder.File("out.wav")));
  }
}

// The recording is never touched: not under another spelling of its name,
// not through a link; a folder it cannot write to leaves nothing behind; a
// name as long as the system allows is written.
// Each is told before any candidate runs.
TEST(Repair, SafeForms) {
  TempFolder folder;
  ToneSignalOptions swapped = Frames();
  std::swap(swapped.oneFrequency, swapped.zeroFrequency);
  const Bytes wav = EncodeWav16(GenerateToneSignal(kFrame, swapped), 48000);
  WriteFile(folder.File("rec.wav"), wav);
  std::filesystem::create_symlink(folder.File("rec.wav"), folder.File("link.wav"));
  for (const std::string& target :
       {folder.File("rec.wav"), folder.path() + "/./rec.wav", folder.File("link.wav")}) {
    SCOPED_TRACE(target);
    const ProgramResult result =
        RunProgram({SIGNALVIEW_PATH, "--repair", target, folder.File("rec.wav")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "") << "refused only after the work";
    EXPECT_TRUE(ReadFile(folder.File("rec.wav")) == wav);
  }
  std::filesystem::create_directory(folder.File("locked"));
  chmod(folder.File("locked").c_str(), 0500);
  const ProgramResult locked = RunProgram(
      {SIGNALVIEW_PATH, "--repair", folder.File("locked/out.wav"), folder.File("rec.wav")});
  chmod(folder.File("locked").c_str(), 0700);
  if (geteuid() != 0) {
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_EQ(locked.output, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("locked")));
  }
  EXPECT_EQ(
      RunProgram({SIGNALVIEW_PATH, "--repair", folder.File("out.wav"), folder.File("missing.wav")})
          .exitCode,
      2);
  const ProgramResult noFolder = RunProgram(
      {SIGNALVIEW_PATH, "--repair", folder.File("missing/out.wav"), folder.File("rec.wav")});
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_EQ(noFolder.output, "");
  // A name as long as the system allows.
  const std::string longest = folder.File(std::string(251, 'n') + ".wav");
  EXPECT_EQ(RunProgram({SIGNALVIEW_PATH, "--repair", longest, folder.File("rec.wav")}).exitCode, 0);
  EXPECT_TRUE(FileExists(longest));
  // An existing target is replaced whole.
  WriteFile(folder.File("old.wav"), Bytes(10, 1));
  EXPECT_EQ(
      RunProgram({SIGNALVIEW_PATH, "--repair", folder.File("old.wav"), folder.File("rec.wav")})
          .exitCode,
      0);
  EXPECT_GT(ReadFile(folder.File("old.wav")).size(), 44u);
}

// An OUT that is a link replaces the file it names and stays a link; one
// that is no regular file (a FIFO with its reader, standard output on a
// pipe or on a file) gets the WAV straight through, sizes and all, the
// same bytes as a plain file, with the table on standard error where the
// WAV takes standard output.
TEST(Repair, OutputsThatAreNoPlainFile) {
  TempFolder folder;
  ToneSignalOptions swapped = Frames();
  std::swap(swapped.oneFrequency, swapped.zeroFrequency);
  WriteFile(folder.File("rec.wav"), EncodeWav16(GenerateToneSignal(kFrame, swapped), 48000));
  const auto repair = [&folder](const std::string& script) {
    return RunProgram({"/bin/sh", "-c", script, SIGNALVIEW_PATH}, folder.path());
  };
  ASSERT_EQ(repair("\"$0\" --repair plain.wav rec.wav").exitCode, 0);
  const Bytes wav = ReadFile(folder.File("plain.wav"));
  ASSERT_GT(wav.size(), 44u);

  std::filesystem::create_directory(folder.File("sub"));
  WriteFile(folder.File("sub/old.wav"), Bytes(10, 1));
  std::filesystem::create_symlink("sub/old.wav", folder.File("old-link.wav"));
  std::filesystem::create_symlink("sub/new.wav", folder.File("new-link.wav"));
  for (const char* link : {"old-link.wav", "new-link.wav"}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(repair(std::string("\"$0\" --repair ") + link + " rec.wav").exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File(link)));
    EXPECT_TRUE(ReadFile(folder.File(link)) == wav);
  }
  // Standard output through a link of the test's own to it, as /dev/stdout is.
  std::filesystem::create_symlink("/proc/self/fd/1", folder.File("stdout"));
  const ProgramResult piped = repair("\"$0\" --repair stdout rec.wav 2>table.txt");
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_TRUE(Bytes(piped.output.begin(), piped.output.end()) == wav);
  EXPECT_NE(ReadText(folder.File("table.txt")).find("Written to stdout."), std::string::npos);
  const ProgramResult redirected =
      repair("\"$0\" --repair stdout rec.wav >redirected.wav 2>table.txt; echo $?");
  EXPECT_EQ(redirected.output, "0\n");
  EXPECT_TRUE(ReadFile(folder.File("redirected.wav")) == wav);
  EXPECT_NE(ReadText(folder.File("table.txt")).find("Written to stdout."), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("stdout")));
  // The check before the work does not hand the FIFO's reader an end.
  const ProgramResult fifo = repair(
      "mkfifo fifo && { cat fifo >got.wav & } && timeout 60 \"$0\" --repair fifo rec.wav "
      ">/dev/null; echo $?; wait");
  EXPECT_EQ(fifo.output, "0\n");
  EXPECT_TRUE(ReadFile(folder.File("got.wav")) == wav);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    names.push_back(entry.path().lexically_relative(folder.path()).string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo", "got.wav", "new-link.wav", "old-link.wav",
                                             "plain.wav", "rec.wav", "redirected.wav", "stdout",
                                             "sub", "sub/new.wav", "sub/old.wav", "table.txt"}));
}

// A reading that cannot be made ends the run with exit 2 and the reason,
// never as a candidate that found nothing: SoX ended by a signal (named),
// and, on a folder for temporary files with no room for the readings, the
// system's reason. A repaired recording too large for a WAV file is told
// before the work, with exit 1.
TEST(Repair, ReadingsThatCannotBeMadeEndTheRun) {
  TempFolder folder;
  const std::string recording = folder.File("stereo.wav");
  MakeRecording({"stereo, channels cancel", {"--channels", "2", "--cancel"}}, folder, recording);
  // SoX that crashes when it is to take one channel.
  std::filesystem::create_directory(folder.File("crashing"));
  WriteText(folder.File("crashing/sox"),
            "#!/bin/sh\nfor a; do [ \"$a\" = remix ] && kill -SEGV $$; done\nexec " SOX_PATH
            " \"$@\"\n");
  chmod(folder.File("crashing/sox").c_str(), 0700);
  const std::string run = "\"$0\" --repair out.wav stereo.wav 2>&1; echo \"exit $?\"";
  const ProgramResult crashed = RunProgram(
      {"/bin/sh", "-c", "PATH=" + folder.File("crashing") + ":$PATH " + run, SIGNALVIEW_PATH}, folder.path());
  EXPECT_NE(crashed.output.find("SoX was ended by signal 11 (Segmentation fault)\nexit 2\n"),
            std::string::npos)
      << crashed.output;

  // Sparse: 4.4 GB of samples that take no room.
  {
    std::FILE* big = std::fopen(folder.File("big.raw").c_str(), "wb");
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(ftruncate(fileno(big), 4'400'000'000), 0);
    std::fclose(big);
  }
  const ProgramResult large =
      RunProgram({"/bin/sh", "-c", "\"$0\" --raw --repair out.wav big.raw 2>&1; echo \"exit $?\"",
                  SIGNALVIEW_PATH},
                 folder.path());
  EXPECT_EQ(large.output,
            "SignalView: the repaired recording would take 4400000044 bytes; at most 4294967295 "
            "(4 GiB) can be written\nexit 1\n");
  EXPECT_FALSE(FileExists(folder.File("out.wav")));

  SKIP_WITHOUT_PRIVATE_MOUNT();
  // Room for the conversion that the analysis reads, not for the readings
  // too: 16-bit stereo at 48 kHz takes as many bytes as its conversion.
  const std::uintmax_t room = std::filesystem::file_size(recording) * 3 / 2 + 8192;
  std::filesystem::create_directory(folder.File("small"));
  std::vector<std::string> command = PrivateMountCommand();
  command.insert(command.end(), {"/bin/sh", "-c",
                                 "mount -t tmpfs -o size=" + std::to_string(room) +
                                     " none small && TMPDIR=small " + run,
                                 SIGNALVIEW_PATH});
  const ProgramResult full = RunProgram(command, folder.path());
  EXPECT_NE(full.output.find("No space left on device\nexit 2\n"), std::string::npos)
      << full.output;
  EXPECT_FALSE(FileExists(folder.File("out.wav")));
}

// The temporary disk holds the conversion that the analysis read, which the
// candidates share, and the readings they use: for a header that states a
// rate below 48000, the samples at that rate besides, and no more. A
// folder with just that room suffices.
TEST(Repair, TemporaryDiskIsOneConversionAndTheReadingsUsed) {
  SKIP_WITHOUT_PRIVATE_MOUNT();
  TempFolder folder;
  // Tones at 48000 in a file that states 8000; 100 samples that state 1 Hz,
  // which SoX makes 4.8 million.
  const std::vector<std::pair<const char*, double>> recordings = {{"labelled.wav", 8000},
                                                                  {"one_hertz.wav", 1}};
  MakeRecording({"header states 8000", {"--label-rate", "8000"}}, folder,
                folder.File("labelled.wav"));
  WriteFile(folder.File("one_hertz.wav"),
            EncodeWav16(std::vector<double>(100, 0.25), 1));
  std::filesystem::create_directory(folder.File("small"));
  for (const auto& [name, rate] : recordings) {
    SCOPED_TRACE(name);
    const std::uintmax_t samples = (std::filesystem::file_size(folder.File(name)) - 44) / 2;
    const double conversion = 4.0 * static_cast<double>(samples) * 48000.0 / rate;
    const auto room = static_cast<std::uintmax_t>(conversion) + 4 * samples + 65536;
    std::vector<std::string> command = PrivateMountCommand();
    command.insert(command.end(),
                   {"/bin/sh", "-c",
                    "mount -t tmpfs -o size=" + std::to_string(room) +
                        " none small && TMPDIR=small \"$0\" --repair out.wav " + name +
                        " 2>&1; echo \"exit $?\"",
                    SIGNALVIEW_PATH});
    const ProgramResult run = RunProgram(command, folder.path());
    EXPECT_EQ(run.output.find("No space left"), std::string::npos) << run.output;
    EXPECT_TRUE(run.output.find("exit 0\n") != std::string::npos ||
                run.output.find("exit 3\n") != std::string::npos)
        << run.output;
  }
}

// Under a limit on memory (ulimit -v) the repair is written, or the run
// ends with exit 2 and the reason: never by a signal.
TEST(Repair, UnderAMemoryLimitTheRepairOrAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitized build reserves far more address space than these limits";
#endif
  TempFolder folder;
  MakeRecording({"header states 8000", {"--label-rate", "8000"}}, folder, folder.File("rec.wav"));
  for (const char* limit : {"--as=100663296", "--as=134217728", "--as=201326592", "--as=268435456"}) {
    SCOPED_TRACE(limit);
    std::filesystem::remove(folder.File("out.wav"));
    const ProgramResult run = RunProgram(
        {"/bin/sh", "-c",
         std::string("/usr/bin/prlimit ") + limit +
             " \"$0\" --repair out.wav rec.wav 2>&1; echo \"exit $?\"",
         SIGNALVIEW_PATH},
        folder.path());
    if (FileExists(folder.File("out.wav"))) {
      EXPECT_NE(run.output.find("Written to out.wav.\nexit 0\n"), std::string::npos) << run.output;
    } else {
      EXPECT_NE(run.output.find("SignalView: not enough memory"), std::string::npos) << run.output;
      EXPECT_NE(run.output.find("exit 2\n"), std::string::npos) << run.output;
    }
  }
}

// Where the system gives no thread beyond the first (a limit on processes,
// as a memory limit also brings), the candidates run on the one thread
// there is: the same repair, never an abort.
TEST(Repair, WithoutFurtherThreadsTheSameRepair) {
  TempFolder folder;
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  ToneSignalOptions swapped = Frames();
  std::swap(swapped.oneFrequency, swapped.zeroFrequency);
  WriteFile(folder.File("rec.raw"), EncodeRawS32(GenerateToneSignal(kFrame, swapped)));
  ASSERT_EQ(RunProgram({SIGNALVIEW_PATH, "--raw", "--repair", "threads.wav", "rec.raw"},
                       folder.path())
                .exitCode,
            0);
  // The limit counts the user's processes, which root is spared: the run is
  // then another user's, in a folder open to all.
  // A sanitized build's leak check at the end needs a thread of its own.
  const char* const sanitizer = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> command = {
      "/usr/bin/env",
      std::string("ASAN_OPTIONS=") + (sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0",
      "/usr/bin/prlimit", "--nproc=1"};
  if (geteuid() == 0) {
    command.insert(command.end(),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  command.insert(command.end(), {SIGNALVIEW_PATH, "--raw", "--repair", "one.wav", "rec.raw"});
  const ProgramResult one = RunProgram(command, folder.path());
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_TRUE(ReadFile(folder.File("one.wav")) == ReadFile(folder.File("threads.wav")));
}

}  // namespace
