// tonegen run as a user would: its checks, its help, and its output.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/signal_generator/sample_encoding.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

struct TonegenRun {
  int exitCode;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs tonegen with `arguments` (a shell command line's words) in `folder`,
// its standard output into `outputPath` if one is given.
TonegenRun Tonegen(const TempFolder& folder, const std::string& arguments,
                   std::string outputPath = "") {
  const std::string output = outputPath.empty() ? folder.File("stdout") : outputPath;
  const std::string errors = folder.File("stderr");
  const int status = std::system(("cd '" + folder.path() + "' && '" TONEGEN_PATH "' " + arguments +
                                  " >'" + output + "' 2>'" + errors + "'")
                                     .c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, outputPath.empty() ? ReadText(output) : "",
          ReadText(errors)};
}

// Each option reaches the generator and the file as it says: the file
// written is the one made from the options set directly.
TEST(Tonegen, WritesWhatItsOptionsSay) {
  struct Case {
    const char* arguments;
    void (*set)(ToneSignalOptions& options, FileFormat& format);
  };
  const Case cases[] = {
      {"", [](ToneSignalOptions&, FileFormat&) {}},
      {"--one-hz 1000 --zero-hz 2100",
       [](ToneSignalOptions& o, FileFormat&) { o.oneFrequency = 1000, o.zeroFrequency = 2100; }},
      {"--one-hz 1000 --swap",
       [](ToneSignalOptions& o, FileFormat&) { o.oneFrequency = 1800, o.zeroFrequency = 1000; }},
      {"--drift 150 --drift-period 0.02",
       [](ToneSignalOptions& o, FileFormat&) { o.driftHz = 150, o.driftPeriod = 0.02; }},
      {"--drift 150", [](ToneSignalOptions& o, FileFormat&) { o.driftHz = 150; }},
      {"--clock-error 3", [](ToneSignalOptions& o, FileFormat&) { o.clockErrorPpm = 30000; }},
      {"--ppm 250", [](ToneSignalOptions& o, FileFormat&) { o.clockErrorPpm = 250; }},
      {"--bit-rate 600 --zero-level 0.3",
       [](ToneSignalOptions& o, FileFormat&) { o.bitRate = 600, o.zeroLevel = 0.3; }},
      {"--clicks 40 --click-level 0.9 --seed 3",
       [](ToneSignalOptions& o, FileFormat&) {
         o.clicksPerSecond = 40, o.clickLevel = 0.9, o.seed = 3;
       }},
      {"--wow 0.5:2", [](ToneSignalOptions& o, FileFormat&) { o.wowHz = 0.5, o.wowPercent = 2; }},
      {"--fading 2:20 --snr 20",
       [](ToneSignalOptions& o, FileFormat&) { o.fadeHz = 2, o.fadeDb = 20, o.snrDb = 20; }},
      {"--overlap 0.004", [](ToneSignalOptions& o, FileFormat&) { o.overlapDelay = 0.004; }},
      {"--snr 12 --seed 9 --noise pink",
       [](ToneSignalOptions& o, FileFormat&) {
         o.snrDb = 12, o.seed = 9, o.noiseColour = NoiseColour::kPink;
       }},
      {"--snr 12 --noise band",
       [](ToneSignalOptions& o, FileFormat&) { o.snrDb = 12, o.noiseColour = NoiseColour::kBand; }},
      {"--echo 0.002:-0.5",
       [](ToneSignalOptions& o, FileFormat&) { o.echoDelay = 0.002, o.echoGain = -0.5; }},
      {"--hum 60", [](ToneSignalOptions& o, FileFormat&) { o.humFrequency = 60; }},
      {"--hum 50 --hum-level 0.3 --dc 0.2",
       [](ToneSignalOptions& o, FileFormat&) {
         o.humFrequency = 50, o.humLevel = 0.3, o.dcOffset = 0.2;
       }},
      {"--dropout 0.012:0.004 --dropout 0:0.001",
       [](ToneSignalOptions& o, FileFormat&) {
         o.dropouts = {{0.012, 0.004}, {0, 0.001}};
       }},
      {"--format raw16",
       [](ToneSignalOptions&, FileFormat& f) { f.encoding = SampleEncoding::kRawS16; }},
      {"--format raw32be",
       [](ToneSignalOptions&, FileFormat& f) { f.encoding = SampleEncoding::kRawS32BigEndian; }},
      {"--channels 2", [](ToneSignalOptions&, FileFormat& f) { f.channels = 2; }},
      {"--format wav --rate 44100",
       [](ToneSignalOptions& o, FileFormat& f) {
         o.sampleRate = 44100, f.encoding = SampleEncoding::kWav, f.wavRate = 44100;
       }},
      {"--format wav --bits 8 --channels 2 --cancel --label-rate 44100",
       [](ToneSignalOptions&, FileFormat& f) {
         f.encoding = SampleEncoding::kWav, f.wavBits = 8, f.channels = 2, f.cancel = true;
         f.wavRate = 44100;
       }},
      {"--format wav --bits 32 --rate 96000",
       [](ToneSignalOptions& o, FileFormat& f) {
         o.sampleRate = 96000, f.encoding = SampleEncoding::kWav, f.wavBits = 32, f.wavRate = 96000;
       }},
  };
  TempFolder folder;
  const std::vector<std::uint8_t> bytes = {0x7E, 0xAA, 0x92, 0x01};
  for (const Case& c : cases) {
    const TonegenRun run =
        Tonegen(folder, std::string("--bytes '7E AA 92 01' -o out ") + c.arguments);
    ASSERT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.errors;
    ToneSignalOptions options;
    FileFormat format;
    c.set(options, format);
    const std::vector<double> samples = GenerateToneSignal(bytes, options);
    std::vector<std::uint8_t> expected = FileHeader(format, samples.size());
    AppendSamples(format, samples.data(), samples.size(), &expected);
    EXPECT_EQ(ReadFile(folder.File("out")), expected) << c.arguments;
  }
}

TEST(Tonegen, RefusesWhatItCannotOrShouldNotMake) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"--rate 1e12", "bad value for --rate: '1e12' (8000 to 384000)"},
      {"--rate 4000", "bad value for --rate"},
      {"--lead 1e9", "bad value for --lead: '1e9'"},
      {"--trail nan", "bad value for --trail"},
      // An hour and a half of 32-bit samples at 384 kHz: 8 GB.
      {"--rate 384000 --lead 5400", "at most 4294967295 (4 GiB) can be written"},
      {"--format wav --bits 32 --channels 2 --lead 12000", "at most 4294967295"},
      {"--repeat 0", "bad value for --repeat"},
      {"--repeat 10000000", "bad value for --repeat"},
      {"--gap-bits -1", "bad value for --gap-bits"},
      {"--seed 4294967296", "bad value for --seed"},
      {"--one-hz 30000", "below half the sample rate"},
      {"--hum 25000", "below half the sample rate"},
      {"--one-hz 500 --drift 600", "smaller than the lower tone"},
      {"--echo 2:0.5", "bad value for --echo"},
      {"--wow 0:1", "bad value for --wow"},
      {"--fading 1", "bad value for --fading"},
      {"--rate 8000 --zero-hz 3900 --wow 1:5", "below half the sample rate"},
      {"--bit-rate 10", "bad value for --bit-rate"},
      {"--clicks -1", "bad value for --clicks"},
      {"--echo 0.01", "bad value for --echo"},
      {"--dropout 1:0", "bad value for --dropout"},
      {"--noise grey", "bad value for --noise: 'grey' (white, pink or band)"},
      {"--format flac", "bad value for --format"},
      {"--bits 24 --format wav", "bad value for --bits"},
      {"--bits 8", "--bits and --label-rate need --format wav"},
      {"--label-rate 44100 --format raw16", "need --format wav"},
      {"--cancel", "--cancel needs --channels 2"},
      {"--channels 3", "bad value for --channels"},
      {"--bogus 1", "unknown option: --bogus"},
      {"--bogus", "unknown option: --bogus"},  // in last place, too
      {"--snr", "--snr needs a value"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    const TonegenRun run = Tonegen(folder, std::string("--bytes 7E -o out.raw ") + c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_EQ(run.errors.rfind("tonegen: ", 0), 0u) << c.arguments;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << "\n" << run.errors;
    EXPECT_FALSE(FileExists(folder.File("out.raw"))) << c.arguments;
  }
  const TonegenRun bare = Tonegen(folder, "");
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_NE(bare.errors.find("tonegen: --bytes and -o are required\n"), std::string::npos);
}

TEST(Tonegen, AnswersHelpAndVersionOnStandardOutput) {
  TempFolder folder;
  for (const char* arguments : {"--help", "--bytes 7E --rate 8000 --help"}) {
    const TonegenRun help = Tonegen(folder, arguments);
    EXPECT_EQ(help.exitCode, 0) << arguments;
    EXPECT_EQ(help.output.rfind("usage: tonegen --bytes", 0), 0u) << arguments;
    EXPECT_NE(help.output.find("--label-rate HZ"), std::string::npos);
    EXPECT_EQ(help.errors, "");
  }
  const TonegenRun version = Tonegen(folder, "--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "tonegen " BEACON_DECODER_VERSION "\n");
}

TEST(Tonegen, ReportsOutputThatCannotBeWritten) {
  TempFolder folder;
  const TonegenRun full = Tonegen(folder, "--bytes 7E -o /dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_EQ(full.errors, "tonegen: cannot write /dev/full: No space left on device\n");
  const TonegenRun missing = Tonegen(folder, "--bytes 7E -o no/such/folder.raw");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("cannot write no/such/folder.raw"), std::string::npos);
  // Standard output too: the help text counts only once it is out.
  const TonegenRun help = Tonegen(folder, "--help", "/dev/full");
  EXPECT_EQ(help.exitCode, 1);
  EXPECT_NE(help.errors.find("cannot write the standard output"), std::string::npos);
}

// Ten minutes at 48 kHz (110 MB of samples; a third of a GB to hold them
// as they are made) go out piece by piece.
TEST(Tonegen, WritesALongRecordingWithLittleMemory) {
  TempFolder folder;
  const TonegenRun run =
      Tonegen(folder, "--bytes '7E AA 92 01 7E' --lead 600 -o /dev/stdout | wc -c");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::uint64_t samples = 600 * 48000 + (8 + 5 * 8) * 40 + 480;
  EXPECT_EQ(std::stoull(run.output), 4 * samples);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 50 * 1024) << "kB";
}

}  // namespace
