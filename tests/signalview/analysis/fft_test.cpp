// The short spectra, the waterfall of a whole recording and the eye
// diagram, on generated signals.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "signalview/analysis/detail_cache.h"
#include "signalview/analysis/eye_diagram.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/short_fft.h"
#include "signalview/analysis/waterfall.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};

// A recording written to a raw file and opened as the window opens it.
class Recording {
 public:
  explicit Recording(const std::vector<double>& signal) {
    WriteFile(folder_.File("in.raw"), EncodeRawS32(signal));
    EXPECT_TRUE(file.Open(folder_.File("in.raw")));
  }
  TempFolder folder_;
  SampleFile file;
};

std::vector<double> Sine(double hz, double amplitude, std::size_t count) {
  std::vector<double> samples(count);
  for (std::size_t k = 0; k < count; ++k) samples[k] = amplitude * std::sin(2 * kPi * hz * k / 48000.0 + 0.3);
  return samples;
}

std::size_t LoudestBin(const float* levels) {
  return static_cast<std::size_t>(std::max_element(levels, levels + kSpectrumBins) - levels);
}

std::size_t BinOf(double hz) { return static_cast<std::size_t>(std::lround(hz / SpectrumBinHz(1))); }

// A sine reads its amplitude in dB of full scale at its own bin, within the
// Hann window's loss between two bins.
TEST(ShortSpectrum, SineReadsItsLevelAtItsFrequency) {
  struct Case {
    double hz;
    double amplitude;
  };
  for (const Case& c : {Case{1200, 1.0}, Case{1800, 0.5}, Case{1440, 0.01}, Case{375, 0.25}}) {
    SCOPED_TRACE(c.hz);
    const std::vector<double> sine = Sine(c.hz, c.amplitude, kSpectrumSamples);
    std::vector<std::int32_t> samples(kSpectrumSamples);
    for (std::size_t k = 0; k < samples.size(); ++k) {
      samples[k] = static_cast<std::int32_t>(std::lround(sine[k] * 2147483647.0));
    }
    float levels[kSpectrumBins];
    ShortSpectrum().Levels(samples.data(), levels);
    const std::size_t bin = LoudestBin(levels);
    EXPECT_EQ(bin, BinOf(c.hz));
    EXPECT_NEAR(levels[bin], 20 * std::log10(c.amplitude), 1.5);
  }
}

// Each column of the spectrogram of long runs of either tone is loudest at
// that tone. (Alternating bits, whose tones change every 40 samples, spread
// between the two in a 512-sample window.)
TEST(Spectrogram, LoudestRowsAreTheTones) {
  ToneSignalOptions options;
  options.leadingSilence = 0;
  options.trailingSilence = 0;
  options.preambleBits = 0;
  const std::vector<std::uint8_t> runs = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  Recording recording(GenerateToneSignal(runs, options));
  const std::int64_t count = recording.file.sampleCount();
  const Spectrogram spectrogram = SpectrogramOf(recording.file, 0, count, 200);
  ASSERT_EQ(spectrogram.columns, 200);
  int atOne = 0;
  int atZero = 0;
  for (int c = 0; c < spectrogram.columns; ++c) {
    const std::size_t bin = LoudestBin(&spectrogram.levels[static_cast<std::size_t>(c) * kSpectrumBins]);
    // A window across a change of tone may peak between the two.
    if (bin >= BinOf(1200) - 1 && bin <= BinOf(1200) + 1) ++atOne;
    if (bin >= BinOf(1800) - 1 && bin <= BinOf(1800) + 1) ++atZero;
  }
  EXPECT_GT(atOne, 80);
  EXPECT_GT(atZero, 80);
  EXPECT_GE(atOne + atZero, 190);
}

// One column per 4096 samples, however long; a tone where there is one,
// the floor where there is silence.
TEST(Waterfall, FollowsTheRecordingColumnByColumn) {
  std::vector<double> signal = Sine(1800, 0.5, 40000);
  signal.resize(100000, 0.0);
  Recording recording(signal);
  const Waterfall waterfall = WaterfallOf(recording.file);
  ASSERT_EQ(waterfall.columns(), (100000u + 4095) / 4096);
  for (std::size_t column = 0; column < waterfall.columns(); ++column) {
    SCOPED_TRACE(column);
    float levels[kSpectrumBins];
    for (std::size_t b = 0; b < kSpectrumBins; ++b) levels[b] = waterfall.At(column, b);
    if (column < 9) {  // entirely tone
      EXPECT_EQ(LoudestBin(levels), BinOf(1800));
      EXPECT_NEAR(levels[BinOf(1800)], -6.0, 2.0);
    } else if (column > 10) {
      EXPECT_EQ(*std::max_element(levels, levels + kSpectrumBins), kWaterfallFloorDb);
    }
  }
  // Giving up keeps what was made.
  EXPECT_EQ(WaterfallOf(recording.file, [] { return false; }).columns(), 0u);
}

// Made beside a pass over a file still being written, it is the waterfall of
// the whole file.
TEST(Waterfall, AlongsideAPassFollowsTheGrowingFile) {
  const std::vector<double> tone = Sine(1200, 0.5, 30000);
  TempFolder folder;
  const std::string path = folder.File("growing.raw");
  const std::vector<std::uint8_t> bytes = EncodeRawS32(tone);
  const auto half = static_cast<std::ptrdiff_t>(bytes.size() / 2 / 4 * 4);
  WriteFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + half));
  SampleFile file;
  ASSERT_TRUE(file.Open(path));
  std::atomic<bool> passDone{false};
  const std::atomic<bool> stop{false};
  Waterfall alongside;
  std::thread follower([&] { alongside = WaterfallAlongside(file, passDone, stop); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ofstream(path, std::ios::binary | std::ios::app)
      .write(reinterpret_cast<const char*>(bytes.data()) + half,
             static_cast<std::streamsize>(bytes.size()) - half);
  passDone = true;
  follower.join();
  file.Refresh();
  const Waterfall whole = WaterfallOf(file);
  ASSERT_EQ(alongside.columns(), whole.columns());
  ASSERT_EQ(whole.columns(), (30000u + 4095) / 4096);
  for (std::size_t c = 0; c < whole.columns(); ++c) {
    for (std::size_t b = 0; b < kSpectrumBins; ++b) EXPECT_EQ(alongside.At(c, b), whole.At(c, b));
  }
}

EyeDiagram EyeOf(const ToneSignalOptions& options) {
  Recording recording(GenerateToneSignal(kFrame, options));
  const RecordingAnalysis analysis = AnalyseRecording(recording.file);
  DetailCache cache(recording.file, analysis);
  return EyeDiagramOf(cache, WholeRecording(analysis.sampleCount));
}

// The eye of a clean signal stands wide open at the sampling instants;
// noise that loses bits closes it.
TEST(EyeDiagram, OpenForACleanSignalClosedInNoise) {
  ToneSignalOptions options;
  options.repetitions = 5;
  options.gapBits = 16;
  const EyeDiagram clean = EyeOf(options);
  EXPECT_GT(clean.bits, 5 * 80);
  EXPECT_GT(clean.Opening(), 0.8);
  std::uint64_t passes = 0;
  for (const std::uint32_t count : clean.counts) passes += count;
  EXPECT_EQ(passes, static_cast<std::uint64_t>(clean.bits) * kEyeColumns);

  options.snrDb = 3;
  const EyeDiagram noisy = EyeOf(options);
  EXPECT_GT(noisy.bits, 5 * 80);
  EXPECT_LT(noisy.Opening(), 0.05);
}

}  // namespace
