// The diagnostics on generated signals, and the stretches traced again from
// the checkpoints against the pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "signalview/analysis/diagnosis/experiment.h"
#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/side_thread.h"
#include "signalview/analysis/tone_finder.h"
#include "signalview/report/report_text.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x7E};

ToneSignalOptions Frames(int repetitions = 10) {
  ToneSignalOptions options;
  options.repetitions = repetitions;
  options.gapBits = 16;
  options.trailingSilence = 0.02;
  return options;
}

struct Analysed {
  RecordingAnalysis analysis;
  Diagnostics diagnostics;
};

Analysed Analyse(const std::vector<double>& signal, bool raw = true) {
  TempFolder folder;
  WriteFile(folder.File("in.raw"), EncodeRawS32(signal));
  SampleFile file;
  EXPECT_TRUE(file.Open(folder.File("in.raw")));
  Analysed result{AnalyseRecording(file), {}};
  RecordingFacts facts;
  facts.raw = raw;
  result.diagnostics = Diagnose(result.analysis, facts);
  return result;
}

Analysed Analyse(const ToneSignalOptions& options) {
  return Analyse(GenerateToneSignal(kFrame, options));
}

std::vector<std::string> Codes(const Diagnostics& diagnostics) {
  std::vector<std::string> codes;
  for (const Hint& hint : diagnostics.hints) codes.push_back(hint.code);
  return codes;
}

bool Has(const Diagnostics& diagnostics, const std::string& code) {
  const std::vector<std::string> codes = Codes(diagnostics);
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST(Tones, SeenWithin10HzAcrossTuningOffsets) {
  for (const double offset : {-300.0, -200.0, -100.0, -40.0, 0.0, 40.0, 100.0, 200.0, 300.0}) {
    SCOPED_TRACE(offset);
    ToneSignalOptions options = Frames();
    options.oneFrequency = 1200 + offset;
    options.zeroFrequency = 1800 + offset;
    const Diagnostics d = Analyse(options).diagnostics;
    ASSERT_EQ(d.tonesHz.size(), 2u);
    EXPECT_NEAR(d.tonesHz[0], 1200 + offset, 10);
    EXPECT_NEAR(d.tonesHz[1], 1800 + offset, 10);
    EXPECT_EQ(Has(d, "tone_offset"), std::fabs(offset) >= 50);
    EXPECT_FALSE(Has(d, "rate_mismatch"));
  }
}

// Noise crosses zero again and again where the signal does, and lets spans
// that hold part of the other tone pass as steady: neither may pull the
// estimates, down to 10 dB, whatever the noise's draw.
TEST(Tones, NoiseDoesNotPullThem) {
  for (const double snr : {10.0, 12.0, 15.0}) {
    for (const double offset : {-300.0, -200.0, -100.0, 0.0, 100.0, 200.0, 300.0}) {
      for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << snr << " dB, " << offset << " Hz, seed " << seed);
        ToneSignalOptions options = Frames(20);
        options.oneFrequency = 1200 + offset;
        options.zeroFrequency = 1800 + offset;
        options.snrDb = snr;
        options.seed = seed;
        const Diagnostics d = Analyse(options).diagnostics;
        ASSERT_EQ(d.tonesHz.size(), 2u);
        EXPECT_NEAR(d.tonesHz[0], 1200 + offset, 10);
        EXPECT_NEAR(d.tonesHz[1], 1800 + offset, 10);
      }
    }
  }
}

// Separate frames with noise between them: the noise's spans outnumber
// those of the short bursts, and must not hide their tones or the ratio.
TEST(Tones, FoundInSeparateBurstsAmidNoise) {
  std::vector<double> signal;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    ToneSignalOptions options;
    options.leadingSilence = options.trailingSilence = 0.2;
    options.snrDb = 12;
    options.seed = seed;
    const std::vector<double> burst = GenerateToneSignal(kFrame, options);
    signal.insert(signal.end(), burst.begin(), burst.end());
  }
  const Diagnostics d = Analyse(signal).diagnostics;
  ASSERT_EQ(d.tonesHz.size(), 2u);
  EXPECT_NEAR(d.tonesHz[0], 1200, 10);
  EXPECT_NEAR(d.tonesHz[1], 1800, 10);
  ASSERT_TRUE(d.snrDb.has_value());
  EXPECT_NEAR(*d.snrDb, 12, 3);
}

// Hiss or dither in the silence around the frames crosses zero at short
// spans that pass for the upper tone's and pulled it 110 to 170 Hz high:
// the tones are read from the bursts, where their spans are. In strong
// noise, where few blocks count as a burst, NoiseDoesNotPullThem holds.
TEST(Tones, HissAndDitherAroundTheFramesDoNotPullThem) {
  struct Case {
    double snrDb;        // hiss over the whole recording
    double ditherSteps;  // or exact silence with triangular dither of this many 16-bit steps
    double leadS;        // before the frames
  };
  const double none = std::numeric_limits<double>::infinity();
  for (const Case c : {Case{40, 0, 0.3}, Case{30, 0, 0.3}, Case{20, 0, 0.3}, Case{none, 1, 0.3},
                       Case{none, 2, 0.3}, Case{30, 0, 60}}) {
    for (const std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.snrDb << " dB, dither " << c.ditherSteps << ", "
                                      << c.leadS << " s before, seed " << seed);
      ToneSignalOptions options = Frames(20);
      options.leadingSilence = c.leadS;
      options.trailingSilence = 0.3;
      options.snrDb = c.snrDb;
      options.seed = seed;
      std::vector<double> signal = GenerateToneSignal(kFrame, options);
      std::mt19937 random(seed);
      std::uniform_real_distribution<double> step(-0.5 / 32768, 0.5 / 32768);
      for (double& x : signal) x += c.ditherSteps * (step(random) + step(random));
      const Analysed a = Analyse(signal);
      EXPECT_EQ(a.analysis.frames.size(), 20u);
      ASSERT_EQ(a.diagnostics.tonesHz.size(), 2u);
      EXPECT_NEAR(a.diagnostics.tonesHz[0], 1200, 3);
      EXPECT_NEAR(a.diagnostics.tonesHz[1], 1800, 3);
    }
  }
}

// A steady tone's spans lie in two neighbouring lengths. Stray short spans
// far from it (noise at a burst's edges) leave its reading exact; they made
// it read as a noisy tone, from the spans deep inside its runs, 12 Hz high.
TEST(Tones, StraySpansFarFromASteadyToneLeaveItExact) {
  SpanCounts steady{};
  SpanCounts close{};
  // 1800 Hz is 26.67 samples, 1200 Hz 40; 59 spans of noise at 12 to 22.
  for (const auto& [span, count] : {std::pair{12, 14}, {13, 17}, {14, 7}, {15, 7}, {16, 2},
                                   {17, 6}, {18, 2}, {20, 2}, {21, 1}, {22, 1}}) {
    steady[span] = static_cast<std::uint64_t>(count);
  }
  steady[26] = 335, steady[27] = 672, steady[40] = 1081;
  close[12] = 2, close[13] = 8, close[26] = 336, close[27] = 317, close[40] = 826;
  const std::vector<double> tones = FindTones(steady, close);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0], 1200, 0.5);
  EXPECT_NEAR(tones[1], 1800, 0.5);
}

// Tones that swing about 1200 and 1800 Hz are read at their middle; the
// tones over time carry the swing.
TEST(Tones, DriftingOnesAreReadAtTheirMiddle) {
  struct Case {
    double driftHz;
    double periodS;  // 0: one swing over the whole recording
  };
  for (const Case c : {Case{150, 0}, Case{200, 0.5}}) {
    SCOPED_TRACE(testing::Message() << c.driftHz << " Hz, " << c.periodS << " s");
    ToneSignalOptions options = Frames(30);
    options.driftHz = c.driftHz;
    options.driftPeriod = c.periodS;
    const Diagnostics d = Analyse(options).diagnostics;
    ASSERT_EQ(d.tonesHz.size(), 2u);
    EXPECT_NEAR(d.tonesHz[0], 1200, 20);
    EXPECT_NEAR(d.tonesHz[1], 1800, 20);
  }
}

TEST(Tones, DcOffsetDoesNotMoveThem) {
  ToneSignalOptions options = Frames();
  options.dcOffset = 0.2;
  const Diagnostics d = Analyse(options).diagnostics;
  ASSERT_EQ(d.tonesHz.size(), 2u);
  EXPECT_NEAR(d.tonesHz[0], 1200, 10);
  EXPECT_NEAR(d.tonesHz[1], 1800, 10);
}

TEST(Tones, TunedHighNamesTheBoundary) {
  ToneSignalOptions options = Frames();
  options.oneFrequency = 1450;
  options.zeroFrequency = 2050;
  const Analysed a = Analyse(options);
  EXPECT_TRUE(a.analysis.frames.empty());
  ASSERT_TRUE(Has(a.diagnostics, "tone_offset"));
  EXPECT_NE(a.diagnostics.hints.front().text.find("1440 Hz boundary"), std::string::npos);
}

TEST(Tones, SteadyToneIsOneTone) {
  std::vector<double> tone(48000);
  for (std::size_t k = 0; k < tone.size(); ++k) tone[k] = 0.5 * std::sin(0.3 + k * 2 * M_PI / 40);
  const Diagnostics d = Analyse(tone).diagnostics;
  ASSERT_EQ(d.tonesHz.size(), 1u);
  EXPECT_NEAR(d.tonesHz[0], 1200, 10);
}

TEST(SignalToNoise, WithinThreeDecibels) {
  for (const double snr : {8.0, 12.0, 16.0, 20.0, 25.0, 30.0}) {
    SCOPED_TRACE(snr);
    ToneSignalOptions options = Frames();
    options.snrDb = snr;
    options.seed = static_cast<std::uint32_t>(snr);
    const Diagnostics d = Analyse(options).diagnostics;
    ASSERT_TRUE(d.snrDb.has_value());
    EXPECT_NEAR(*d.snrDb, snr, 3);
    EXPECT_EQ(Has(d, "low_snr"), *d.snrDb < kNeededSnrDb);
  }
}

TEST(Hints, CleanSignalHasNone) {
  const Analysed a = Analyse(Frames());
  EXPECT_EQ(a.analysis.frames.size(), 10u);
  EXPECT_TRUE(a.diagnostics.hints.empty()) << a.diagnostics.hints.front().text;
}

// Where every frame decoded confidently, only the warnings of a fault that
// puts frames at risk are given: a clock 1 % off that slipped no bit gets
// none, one 1.5 % off that did gets its hint.
TEST(Hints, NoneButWarningsWhereEveryFrameIsConfident) {
  for (const double percent : {1.0, 1.5}) {
    SCOPED_TRACE(percent);
    ToneSignalOptions options = Frames(20);
    options.clockErrorPpm = percent * 1e4;
    const Analysed a = Analyse(options);
    EXPECT_EQ(Has(a.diagnostics, "clock_error"), a.diagnostics.frameTally.doubtful > 0);
    EXPECT_EQ(a.diagnostics.hints.empty(), percent < 1.2);
  }
}

TEST(Hints, SwappedTones) {
  ToneSignalOptions options = Frames();
  std::swap(options.oneFrequency, options.zeroFrequency);
  const Analysed a = Analyse(options);
  EXPECT_TRUE(a.analysis.frames.empty());
  EXPECT_EQ(a.diagnostics.invertedSyncWords, 10u);
  EXPECT_EQ(Codes(a.diagnostics), std::vector<std::string>{"tones_swapped"});
}

TEST(Hints, SilenceAndNoise) {
  const Diagnostics silence = Analyse(std::vector<double>(96000, 0.0)).diagnostics;
  EXPECT_EQ(Codes(silence), std::vector<std::string>{"no_tones"});
  EXPECT_EQ(silence.zeroShare, 1.0);
  EXPECT_FALSE(silence.snrDb.has_value());

  ToneSignalOptions noiseOnly = Frames();
  noiseOnly.amplitude = 0.3;
  noiseOnly.snrDb = -40;  // noise alone, in effect
  EXPECT_TRUE(Has(Analyse(noiseOnly).diagnostics, "no_tones"));
}

TEST(Hints, Clipping) {
  ToneSignalOptions options = Frames();
  options.amplitude = 3;
  const Analysed a = Analyse(options);
  EXPECT_GT(a.diagnostics.fullScaleShare, 0.5);
  EXPECT_EQ(Codes(a.diagnostics), std::vector<std::string>{"clipping"});
  EXPECT_EQ(a.analysis.frames.size(), 10u);  // signs alone still decode
}

// Tones scaled by the same factor, however far: the rate is named, the
// tuning is not blamed.
TEST(Hints, RawFileAtAnotherRate) {
  for (const double rate : {8000.0, 22050.0, 44100.0, 96000.0, 192000.0}) {
    SCOPED_TRACE(rate);
    ToneSignalOptions options = Frames(40);
    options.sampleRate = rate;
    const Analysed raw = Analyse(GenerateToneSignal(kFrame, options), true);
    EXPECT_EQ(Codes(raw.diagnostics), std::vector<std::string>{"rate_mismatch"});
    ASSERT_TRUE(raw.diagnostics.recordedRate.has_value());
    EXPECT_EQ(*raw.diagnostics.recordedRate, rate);
    EXPECT_NE(raw.diagnostics.hints.front().text.find(std::to_string(static_cast<int>(rate))),
              std::string::npos);
  }
}

TEST(Hints, RisesThroughExactZeros) {
  // 1200/1800 Hz sampled in phase with their zeros: every rise passes 0.
  ToneSignalOptions options = Frames();
  options.startPhase = 0;
  options.oneFrequency = 1200;
  options.zeroFrequency = 1600;
  std::vector<double> signal = GenerateToneSignal(kFrame, options);
  for (double& sample : signal) sample = std::round(sample * 12) / 12;  // coarse steps
  const Analysed a = Analyse(signal);
  const Diagnostics& d = a.diagnostics;
  EXPECT_GT(d.risesThroughZeroShare, 0.3);
  EXPECT_TRUE(a.analysis.frames.empty());
  EXPECT_TRUE(Has(d, "exact_zeros"));
}

// The measured figures, which the repair and the window take as numbers.
TEST(Figures, MeasureTheFault) {
  ToneSignalOptions dc = Frames(20);
  dc.dcOffset = 0.2;
  EXPECT_NEAR(Analyse(dc).diagnostics.dcOffset, 0.2, 0.005);

  for (const double ppm : {-20000.0, 0.0, 30000.0}) {
    SCOPED_TRACE(ppm);
    ToneSignalOptions clock = Frames(20);
    clock.clockErrorPpm = ppm;
    const Diagnostics d = Analyse(clock).diagnostics;
    ASSERT_TRUE(d.bitRate.has_value());
    EXPECT_NEAR(*d.bitRate, 1200 * (1 + ppm * 1e-6), 0.005 * 1200);
  }

  ToneSignalOptions hum = Frames(20);
  hum.humFrequency = 60;
  hum.humLevel = 0.25;  // 6 dB below the tones' peak of 0.5
  const Diagnostics humming = Analyse(hum).diagnostics;
  ASSERT_TRUE(humming.humDb.has_value());
  EXPECT_EQ(humming.humHz, 60);
  EXPECT_NEAR(*humming.humDb, -6, 2);
  EXPECT_FALSE(Analyse(Frames(20)).diagnostics.humDb.has_value());

  ToneSignalOptions drift = Frames(40);
  drift.driftHz = 150;
  const Diagnostics drifting = Analyse(drift).diagnostics;
  EXPECT_NEAR(drifting.toneSwingHz, 300, 60);
  EXPECT_LE(drifting.tonesOverTime.size(), 24u);
}

// Two transmissions with silence between: two bursts, each with its frame;
// a burst of data without a sync word has none, and says where.
TEST(Figures, BurstsAndWhetherAFrameCameFromEach) {
  ToneSignalOptions one = Frames(2);
  one.trailingSilence = 0.3;
  std::vector<double> signal = GenerateToneSignal(kFrame, one);
  const std::vector<double> noSync =
      GenerateToneSignal({0x7E, 0xAA, 0x93, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0x7E}, Frames(2));
  signal.insert(signal.end(), noSync.begin(), noSync.end());
  const Analysed a = Analyse(signal);
  ASSERT_EQ(a.diagnostics.bursts.size(), 2u);
  EXPECT_TRUE(a.diagnostics.bursts[0].completeFrame);
  EXPECT_FALSE(a.diagnostics.bursts[1].completeFrame);
  EXPECT_GT(a.diagnostics.bursts[1].startSample, a.diagnostics.bursts[0].endSample);
  // Wherever the block grid falls, a lone frame belongs to its burst, though
  // its first bit may come before the burst's first block of tones.
  for (int ms = 0; ms < 6; ++ms) {
    SCOPED_TRACE(ms);
    ToneSignalOptions lone = Frames(1);
    lone.leadingSilence = 0.2 + ms / 1000.0;
    lone.trailingSilence = 0.2;
    const Diagnostics d = Analyse(lone).diagnostics;
    ASSERT_EQ(d.bursts.size(), 1u);
    EXPECT_TRUE(d.bursts[0].completeFrame);
    EXPECT_TRUE(d.hints.empty());
  }
  ASSERT_EQ(Codes(a.diagnostics), std::vector<std::string>{"frames_lost"});
  const Hint& hint = a.diagnostics.hints.front();
  EXPECT_NEAR(hint.startS, static_cast<double>(a.diagnostics.bursts[1].startSample) / kSampleRate,
              0.01);
}

// Frames clean or in mild noise are all confident; those that strong noise
// corrupts are doubtful, and the summary and the JSON say so.
TEST(ConfidentFrames, CorruptedOnesAreDoubtful) {
  for (const double snr : {std::numeric_limits<double>::infinity(), 40.0, 20.0}) {
    SCOPED_TRACE(snr);
    ToneSignalOptions options = Frames(20);
    options.snrDb = snr;
    const Analysed a = Analyse(options);
    ASSERT_EQ(a.analysis.frames.size(), 20u);
    for (const Frame& frame : a.analysis.frames) EXPECT_TRUE(frame.confident);
    EXPECT_EQ(a.diagnostics.frameTally.confident, 20u);
  }
  std::size_t corrupted = 0;
  for (const double snr : {10.0, 11.0}) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << snr << " dB, seed " << seed);
      ToneSignalOptions options = Frames(20);
      options.snrDb = snr;
      options.seed = seed;
      const Analysed a = Analyse(options);
      std::size_t doubtful = 0;
      for (const Frame& frame : a.analysis.frames) {
        if (!frame.ended) continue;
        doubtful += !frame.confident;
        if (frame.bytes != kFrame) {
          ++corrupted;
          EXPECT_FALSE(frame.confident) << frame.leastMargin;
        }
      }
      EXPECT_EQ(a.diagnostics.frameTally.doubtful, doubtful);
      const std::string summary = SummaryText(a.diagnostics, a.analysis.frames);
      std::size_t shown = 0;
      for (std::size_t at = summary.find("END (doubtful)"); at != std::string::npos;
           at = summary.find("END (doubtful)", at + 1)) {
        ++shown;
      }
      EXPECT_EQ(shown, doubtful);
      EXPECT_NE(JsonText(a.diagnostics, a.analysis.frames)
                    .find("\"doubtful_frames\": " + std::to_string(doubtful)),
                std::string::npos);
    }
  }
  EXPECT_GT(corrupted, 10u);
}

// An experiment that answers every candidate alike.
class FixedExperiment : public Experiment {
 public:
  explicit FixedExperiment(TrialResult result) : result_(result) {}
  std::vector<TrialResult> Run(const std::vector<RepairCandidate>& candidates,
                               const std::vector<SampleStretch>& stretches) const override {
    EXPECT_FALSE(stretches.empty());
    return std::vector<TrialResult>(candidates.size(), result_);
  }

 private:
  TrialResult result_;
};

// A cause that claims frames are lost is named where its correction brings
// frames back, with that evidence, and not where none does: then the loss
// stays unexplained and says what was tried. A fact of the file is named
// whatever the trial.
TEST(Experiment, ACauseIsNamedOnlyWhereItsCorrectionRecoversFrames) {
  ToneSignalOptions noisy = Frames(20);
  noisy.snrDb = 8;
  const Analysed a = Analyse(noisy);
  ASSERT_TRUE(Has(a.diagnostics, "low_snr"));
  RecordingFacts facts;
  facts.raw = true;
  const FixedExperiment recovers(TrialResult{{2, 0}, {18, 15}});
  const Diagnostics named = Diagnose(a.analysis, facts, &recovers);
  ASSERT_EQ(Codes(named), std::vector<std::string>{"low_snr"});
  EXPECT_NE(named.hints[0].text.find("gives 18 frames that end in END (15 confident) against 2 (0)"),
            std::string::npos)
      << named.hints[0].text;

  const FixedExperiment nothing(TrialResult{{2, 0}, {2, 0}});
  const Diagnostics unnamed = Diagnose(a.analysis, facts, &nothing);
  ASSERT_EQ(Codes(unnamed), std::vector<std::string>{"frames_lost"});
  EXPECT_NE(unnamed.hints[0].text.find("corrected for noise"), std::string::npos)
      << unnamed.hints[0].text;

  ToneSignalOptions swapped = Frames();
  std::swap(swapped.oneFrequency, swapped.zeroFrequency);
  const Analysed s = Analyse(swapped);
  EXPECT_EQ(Codes(Diagnose(s.analysis, facts, &nothing)), std::vector<std::string>{"tones_swapped"});
}

// Every stretch traced from its checkpoint gives the pass's bytes and bits,
// so the detail views show what the demodulator computed.
TEST(Checkpoints, TracesAgreeWithThePass) {
  ToneSignalOptions options = Frames(40);
  options.snrDb = 14;
  const std::vector<double> signal = GenerateToneSignal(kFrame, options);
  TempFolder folder;
  WriteFile(folder.File("in.raw"), EncodeRawS32(signal));
  SampleFile file;
  ASSERT_TRUE(file.Open(folder.File("in.raw")));
  const RecordingAnalysis analysis = AnalyseRecording(file);
  ASSERT_GT(analysis.checkpoints.size(), 5u);

  Bytes passBytes;
  for (const Frame& frame : analysis.frames) {
    passBytes.insert(passBytes.end(), frame.bytes.begin(), frame.bytes.end());
  }
  Bytes tracedBytes;
  std::vector<std::int64_t> syncBits;
  std::vector<std::int64_t> bitInstants;
  std::vector<std::int32_t> samples(kCheckpointSamples);
  for (std::size_t c = 0; c < analysis.checkpoints.size(); ++c) {
    const TraceStart& start = analysis.checkpoints[c];
    const std::size_t got = file.Read(start.firstSample, kCheckpointSamples, samples.data());
    const StageTrace trace = TraceStretch(start, samples.data(), got);
    if (c + 1 < analysis.checkpoints.size()) {
      EXPECT_EQ(trace.bitsAfter, analysis.checkpoints[c + 1].bitsBefore);
    }
    for (const TracedByte& byte : trace.bytes) tracedBytes.push_back(byte.value);
    for (const std::int64_t bit : trace.syncWords) syncBits.push_back(bit);
    for (const TracedBit& bit : trace.bits) bitInstants.push_back(bit.sample);
  }
  EXPECT_EQ(tracedBytes, passBytes);
  ASSERT_EQ(syncBits.size(), analysis.frames.size());
  for (std::size_t f = 0; f < syncBits.size(); ++f) {
    EXPECT_EQ(bitInstants[static_cast<std::size_t>(syncBits[f])], analysis.frames[f].startSample);
  }
}

// The gatherers on the pass's own thread gather what they gather alongside.
TEST(Checkpoints, GatherersOnThePassThreadGatherTheSame) {
  ToneSignalOptions options = Frames(30);
  options.snrDb = 14;
  options.clicksPerSecond = 10;
  TempFolder folder;
  WriteFile(folder.File("in.raw"), EncodeRawS32(GenerateToneSignal(kFrame, options)));
  SampleFile file;
  ASSERT_TRUE(file.Open(folder.File("in.raw")));
  const RecordingAnalysis alongside = AnalyseRecording(file);
  const RecordingAnalysis onPassThread =
      AnalyseRecording(file, {}, {}, SampleGatherers::kOnThePassThread);
  EXPECT_GT(alongside.clicks.clicks, 0u);
  EXPECT_EQ(onPassThread.clicks.clicks, alongside.clicks.clicks);
  EXPECT_EQ(onPassThread.noise.signalEnergy, alongside.noise.signalEnergy);
  EXPECT_EQ(onPassThread.noise.noiseEnergy, alongside.noise.noiseEnergy);
  EXPECT_EQ(onPassThread.rawLayouts.products[0], alongside.rawLayouts.products[0]);
  ASSERT_EQ(onPassThread.envelope.size(), alongside.envelope.size());
  EXPECT_EQ(onPassThread.frames.size(), alongside.frames.size());
}

}  // namespace

// The pass's second thread: each job is done before Wait returns, and a job
// that throws gives its exception to the caller, after which the thread
// goes on with the next; alike where the jobs run on the caller's thread.
TEST(SideThread, WaitGivesEachJobsEndAndWhatItThrew) {
  for (const bool alongside : {true, false}) {
    SideThread side(alongside);
    std::vector<int> done;
    for (int job = 0; job < 3; ++job) {
      side.Start([&done, job] { done.push_back(job); });
      side.Wait();
    }
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    side.Start([] { throw std::runtime_error("job failed"); });
    EXPECT_THROW(side.Wait(), std::runtime_error);
    side.Start([&done] { done.push_back(3); });
    side.Wait();
    EXPECT_EQ(done.size(), 4u);
  }
}
