// What the pass measures for the causes of lost frames, on generated
// signals: each measurement sees its fault and stays quiet without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "signalview/analysis/diagnosis/bit_rate.h"
#include "signalview/analysis/diagnosis/codec_signature.h"
#include "signalview/analysis/diagnosis/interference.h"
#include "signalview/analysis/diagnosis/speed_readings.h"
#include "signalview/analysis/diagnosis/tone_levels.h"
#include "signalview/analysis/recording_pass.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t> kFrame = {0x7E, 0xAA, 0x92, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0x7E};

ToneSignalOptions Frames() {
  ToneSignalOptions options;
  options.repetitions = 20;
  options.gapBits = 16;
  options.leadingSilence = 0.2;
  options.trailingSilence = 0.2;
  return options;
}

RecordingAnalysis Pass(const std::vector<double>& signal) {
  TempFolder folder;
  WriteFile(folder.File("in.raw"), EncodeRawS32(signal));
  SampleFile file;
  EXPECT_TRUE(file.Open(folder.File("in.raw")));
  return AnalyseRecording(file);
}

// Clicks are counted one by one, in noise too, and neither noise, nor the
// start of a burst after silence, nor its tones count as one.
TEST(CauseMeasures, ClicksAreCountedWhereThereAreClicks) {
  struct Case {
    double clicksPerSecond;
    double snrDb;
    std::uint32_t seed;
    NoiseColour colour = NoiseColour::kWhite;
    double zeroLevel = 1;
  };
  for (const Case c :
       {Case{0, 1e9, 1}, Case{0, 12, 1}, Case{0, 20, 2}, Case{20, 1e9, 1}, Case{20, 20, 2},
        Case{40, 14, 3}, Case{0, 10, 1, NoiseColour::kBand}, Case{0, 10, 1, NoiseColour::kPink},
        Case{0, 20, 1, NoiseColour::kBand, 0.1}, Case{0, 20, 1, NoiseColour::kWhite, 0.1}}) {
    SCOPED_TRACE(std::to_string(c.clicksPerSecond) + " a second at " + std::to_string(c.snrDb) +
                 " dB");
    ToneSignalOptions options = Frames();
    options.clicksPerSecond = c.clicksPerSecond;
    options.clickLevel = 0.9;
    options.snrDb = c.snrDb;
    options.seed = c.seed;
    options.noiseColour = c.colour;
    options.zeroLevel = c.zeroLevel;
    const std::vector<double> signal = GenerateToneSignal(kFrame, options);
    const double seconds = static_cast<double>(signal.size()) / 48000;
    const RecordingAnalysis analysis = Pass(signal);
    EXPECT_NEAR(static_cast<double>(analysis.clicks.clicks), c.clicksPerSecond * seconds,
                c.clicksPerSecond * seconds * 0.5 + 1);
  }
}

// The sync word read backwards is found in a recording played in reverse,
// and never in one played forwards.
TEST(CauseMeasures, SyncWordsReadBackwardsOnlyInAReversedRecording) {
  for (const double snrDb : {1e9, 25.0}) {
    ToneSignalOptions options = Frames();
    options.snrDb = snrDb;
    std::vector<double> signal = GenerateToneSignal(kFrame, options);
    EXPECT_EQ(Pass(signal).reversedSync.found, 0u);
    std::reverse(signal.begin(), signal.end());
    const RecordingAnalysis reversed = Pass(signal);
    EXPECT_GE(reversed.reversedSync.found, 15u) << snrDb;
    EXPECT_TRUE(reversed.frames.empty());
  }
}

// A pilot or a sub-audible tone is found at its frequency; noise of every
// colour, the tones themselves and mains hum are no interference.
TEST(CauseMeasures, InterferenceIsALineOutsideTheTonesBand) {
  struct Case {
    const char* kind;
    double lineHz;
    double level;
    NoiseColour colour;
    double snrDb;
    double foundHz;  // 0: none
  };
  const Case cases[] = {
      {"clean", 0, 0, NoiseColour::kWhite, 1e9, 0},
      {"white noise", 0, 0, NoiseColour::kWhite, 6, 0},
      {"pink noise", 0, 0, NoiseColour::kPink, 6, 0},
      {"noise through a receiver's filter", 0, 0, NoiseColour::kBand, 6, 0},
      {"mains hum", 50, 0.4, NoiseColour::kWhite, 30, 0},
      {"weak pilot", 19000, 0.05, NoiseColour::kWhite, 30, 0},
      {"pilot", 19000, 0.4, NoiseColour::kWhite, 30, 19000},
      {"pilot in noise", 15000, 0.4, NoiseColour::kPink, 15, 15000},
      {"sub-audible tone", 88.5, 0.45, NoiseColour::kWhite, 1e9, 88.5},
      {"sub-audible tone in noise", 123, 0.3, NoiseColour::kBand, 20, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ToneSignalOptions options = Frames();
    options.humFrequency = c.lineHz;
    options.humLevel = c.level;
    options.noiseColour = c.colour;
    options.snrDb = c.snrDb;
    const std::optional<InterferenceLine> line =
        FindInterferenceLine(Pass(GenerateToneSignal(kFrame, options)).longSpectrum);
    if (c.foundHz == 0) {
      EXPECT_FALSE(line) << line->hz << " Hz, " << line->db << " dB";
    } else {
      ASSERT_TRUE(line);
      EXPECT_NEAR(line->hz, c.foundHz, 6);
    }
  }
}

// Rumble, broadband below 300 Hz, is found at its level against the
// tones; neither lines (hum, a sub-audible tone) nor noise of any colour,
// whose low end goes on into the band, count as rumble.
TEST(CauseMeasures, RumbleIsBroadbandPowerBelowTheTones) {
  struct Case {
    const char* kind;
    double rumbleLevel;  // peak of the rumble, fraction of full scale
    double lineHz;
    NoiseColour colour;
    double snrDb;
    bool found;
  };
  const Case cases[] = {
      {"clean", 0, 0, NoiseColour::kWhite, 1e9, false},
      {"white noise", 0, 0, NoiseColour::kWhite, 6, false},
      {"pink noise", 0, 0, NoiseColour::kPink, 6, false},
      {"noise through a receiver's filter", 0, 0, NoiseColour::kBand, 6, false},
      {"mains hum", 0, 50, NoiseColour::kWhite, 30, false},
      {"sub-audible tone", 0, 88.5, NoiseColour::kWhite, 1e9, false},
      {"faint rumble", 0.05, 0, NoiseColour::kWhite, 1e9, false},
      {"rumble", 0.4, 0, NoiseColour::kWhite, 1e9, true},
      {"rumble in pink noise", 0.6, 0, NoiseColour::kPink, 20, true},
  };
  // Many weak sines from 20 to 250 Hz at random phases, stronger low down,
  // their sum at a peak of 1.
  const std::size_t length = GenerateToneSignal(kFrame, Frames()).size();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<double> rumble(length);
  for (int k = 0; k < 300; ++k) {
    const double hz = 20 + 230 * uniform(random);
    const double phase = 2 * M_PI * uniform(random);
    for (std::size_t n = 0; n < length; ++n) {
      rumble[n] += 20 / hz * std::sin(2 * M_PI * hz * static_cast<double>(n) / 48000 + phase);
    }
  }
  const double peak = *std::max_element(rumble.begin(), rumble.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ToneSignalOptions options = Frames();
    options.humFrequency = c.lineHz;
    options.humLevel = 0.45;
    options.noiseColour = c.colour;
    options.snrDb = c.snrDb;
    std::vector<double> signal = GenerateToneSignal(kFrame, options);
    ASSERT_EQ(signal.size(), length);
    for (std::size_t n = 0; n < length; ++n) signal[n] += c.rumbleLevel * rumble[n] / peak;
    const std::optional<double> db = FindRumbleDb(Pass(signal).longSpectrum);
    EXPECT_EQ(db.has_value(), c.found) << (db ? *db : 0);
  }
}

// Through GSM or AMR-NB and back to plain samples the tones' envelope is
// rough, the spectrum beside their band clean, and its peaks higher than
// two signals reach: a codec. Noise of every colour, unequal tones in
// noise, a second transmitter, an echo and fading are none.
TEST(CauseMeasures, CodecSignatureTellsACodecFromNoiseAndOtherSignals) {
  struct Case {
    const char* kind;
    std::vector<std::string> codec;  // SoX's options and file type at 8000 a second
    double snrDb;
    NoiseColour colour;
    double overlapDelay;
    double echoDelay;
    double echoGain;
    double fadeDb;
    bool coded;
    double zeroLevel = 1;
  };
  const Case cases[] = {
      {"GSM", {"-t", "gsm"}, 1e9, NoiseColour::kWhite, -1, 0, 0, 0, true},
      {"GSM after noise", {"-t", "gsm"}, 25, NoiseColour::kWhite, -1, 0, 0, 0, true},
      {"AMR-NB at 4.75 kbit/s", {"-C", "0", "-t", "amr-nb"}, 30, NoiseColour::kWhite, -1, 0, 0,
       0, true},
      {"white noise", {}, 8, NoiseColour::kWhite, -1, 0, 0, 0, false},
      {"pink noise", {}, 6, NoiseColour::kPink, -1, 0, 0, 0, false},
      {"noise through a receiver's filter", {}, 6, NoiseColour::kBand, -1, 0, 0, 0, false},
      {"second transmitter", {}, 1e9, NoiseColour::kWhite, 0.3, 0, 0, 0, false},
      {"echo as strong as the tones", {}, 1e9, NoiseColour::kWhite, -1, 0.003, 1.0, 0, false},
      {"late echo", {}, 1e9, NoiseColour::kWhite, -1, 0.01, 0.9, 0, false},
      {"fading", {}, 20, NoiseColour::kWhite, -1, 0, 0, 30, false},
      {"unequal tones in noise", {}, 18, NoiseColour::kBand, -1, 0, 0, 0, false, 0.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ToneSignalOptions options = Frames();
    options.snrDb = c.snrDb;
    options.noiseColour = c.colour;
    options.overlapDelay = c.overlapDelay;
    options.echoDelay = c.echoDelay;
    options.echoGain = c.echoGain;
    options.fadeHz = c.fadeDb > 0 ? 1.2 : 0;
    options.fadeDb = c.fadeDb;
    options.zeroLevel = c.zeroLevel;
    TempFolder folder;
    const std::string in = folder.File("in.raw");
    WriteFile(in, EncodeRawS32(GenerateToneSignal(kFrame, options)));
    std::string recording = in;
    if (!c.codec.empty()) {
      const std::vector<std::string> raw = {"-t", "raw", "-e", "signed-integer", "-b", "32",
                                            "-c", "1"};
      std::vector<std::string> encode = {SOX_PATH, "-R", "-r", "48000"};
      encode.insert(encode.end(), raw.begin(), raw.end());
      encode.push_back(in);
      encode.insert(encode.end(), {"-r", "8000"});
      encode.insert(encode.end(), c.codec.begin(), c.codec.end());
      encode.push_back(folder.File("coded"));
      std::vector<std::string> decode = {SOX_PATH, "-R"};
      decode.insert(decode.end(), c.codec.end() - 2, c.codec.end());
      decode.push_back(folder.File("coded"));
      decode.insert(decode.end(), raw.begin(), raw.end());
      decode.insert(decode.end(), {"-r", "48000", folder.File("decoded.raw")});
      ASSERT_EQ(RunProgram(encode).exitCode, 0);
      ASSERT_EQ(RunProgram(decode).exitCode, 0);
      recording = folder.File("decoded.raw");
    }
    SampleFile file;
    ASSERT_TRUE(file.Open(recording));
    const std::optional<CodecSignature> signature = MeasureCodecSignature(AnalyseRecording(file));
    ASSERT_TRUE(signature);
    EXPECT_EQ(SoundsCoded(*signature), c.coded)
        << signature->envelopeSnrDb << " dB in the envelope, " << signature->besideSnrDb
        << " dB beside, peaks at " << signature->peakOverMean;
  }
}

// The bit rate is read over every rate from 300 to 2400 bit/s, in noise
// too, with the tones tuned off or swapped, and not as a half or a multiple
// of itself.
TEST(CauseMeasures, BitRateIsReadAtAnyRate) {
  struct Case {
    double bitRate;
    double snrDb;
    double oneHz = 1200;
    double zeroHz = 1800;
  };
  const Case cases[] = {
      {300, 1e9},  {300, 20},  {600, 1e9},  {600, 20},        {1200, 1e9},
      {1200, 12},  {1236, 20}, {2400, 1e9}, {2400, 20},       {2400, 30, 1450, 2050},
      {1200, 30, 1450, 2050},  {1200, 30, 940, 1540},         {1200, 40, 1800, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bitRate) + " bit/s at " + std::to_string(c.snrDb) + " dB on " +
                 std::to_string(c.oneHz) + "/" + std::to_string(c.zeroHz) + " Hz");
    ToneSignalOptions options = Frames();
    options.bitRate = c.bitRate;
    options.snrDb = c.snrDb;
    options.oneFrequency = c.oneHz;
    options.zeroFrequency = c.zeroHz;
    const std::optional<double> measured =
        MeasureBitRate(Pass(GenerateToneSignal(kFrame, options)).toneChanges);
    ASSERT_TRUE(measured);
    EXPECT_NEAR(*measured, c.bitRate, c.bitRate * 0.01);
  }
}

// Each tone's power on its own, whatever the share of the bits each tone
// carries, in noise too.
TEST(CauseMeasures, ToneBalanceIsTheTonesPowerRatio) {
  struct Case {
    double zeroLevel;
    double snrDb;
    std::vector<std::uint8_t> bytes;
    double balanceDb;
  };
  const std::vector<std::uint8_t> mostlyOnes = {0x7E, 0xAA, 0x92, 0xF7, 0xEF, 0x7E};
  const Case cases[] = {
      {1.0, 1e9, kFrame, 0},        {1.0, 1e9, mostlyOnes, 0}, {0.1, 1e9, kFrame, 20},
      {0.3, 1e9, mostlyOnes, 10.5}, {0.3, 30, kFrame, 10.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.zeroLevel) + " at " + std::to_string(c.snrDb) + " dB");
    ToneSignalOptions options = Frames();
    options.zeroLevel = c.zeroLevel;
    options.snrDb = c.snrDb;
    const std::optional<double> balance =
        ToneBalanceDb(Pass(GenerateToneSignal(c.bytes, options)).toneLevels);
    const ToneLevelsState levels = Pass(GenerateToneSignal(c.bytes, options)).toneLevels;
    ASSERT_TRUE(balance) << levels.samples[0] << " " << levels.samples[1];
    EXPECT_NEAR(*balance, c.balanceDb, 1.5);
  }
}

// A tape's wavering speed is read as a swing of the tones with the bit
// clock swinging too, at its rate and depth; tones that swing alone move no
// bit clock, and a steady clock error, noise or fading swing no tones.
TEST(CauseMeasures, SpeedSwingIsReadWhereTonesAndBitsSwingTogether) {
  struct Case {
    const char* what;
    double wowHz;
    double wowPercent;
    double snrDb;
    double driftHz = 0;
    double driftPeriod = 0;
    double clockPercent = 0;
    double fadingHz = 0;
  };
  const Case swings[] = {
      {"wow", 2, 3, 1e9}, {"wow in noise", 3, 2, 20}, {"flutter", 8, 2, 25}, {"slow wow", 1, 3, 30},
  };
  for (const Case& c : swings) {
    SCOPED_TRACE(c.what);
    ToneSignalOptions options = Frames();
    options.wowHz = c.wowHz;
    options.wowPercent = c.wowPercent;
    options.snrDb = c.snrDb;
    const std::optional<SpeedSwing> swing =
        FitSpeedSwing(Pass(GenerateToneSignal(kFrame, options)).speed, 1200, 1800);
    ASSERT_TRUE(swing);
    EXPECT_NEAR(swing->hz, c.wowHz, 0.15);
    EXPECT_NEAR(swing->tonePercent, c.wowPercent, 0.25 * c.wowPercent);
    EXPECT_GT(swing->toneFit, 0.8);
    EXPECT_GT(swing->bitPercent, 0.2 * swing->tonePercent);
  }
  const Case others[] = {
      {"clean", 0, 0, 40},
      {"noise", 0, 0, 8},
      {"tones swinging alone", 0, 0, 30, 40, 0.5},
      {"clock error", 0, 0, 30, 0, 0, 3},
      {"fading", 0, 0, 20, 0, 0, 0, 1.2},
  };
  for (const Case& c : others) {
    SCOPED_TRACE(c.what);
    ToneSignalOptions options = Frames();
    options.snrDb = c.snrDb;
    options.driftHz = c.driftHz;
    options.driftPeriod = c.driftPeriod;
    options.clockErrorPpm = c.clockPercent * 1e4;
    options.fadeHz = c.fadingHz;
    options.fadeDb = c.fadingHz > 0 ? 30 : 0;
    const std::optional<SpeedSwing> swing =
        FitSpeedSwing(Pass(GenerateToneSignal(kFrame, options)).speed, 1200, 1800);
    if (!swing) continue;
    EXPECT_TRUE(swing->tonePercent < 0.5 || swing->bitPercent < 0.05 * swing->tonePercent)
        << swing->hz << " Hz, tones " << swing->tonePercent << " %, bits " << swing->bitPercent
        << " %";
  }
}

}  // namespace
