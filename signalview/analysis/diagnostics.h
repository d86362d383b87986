#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "signalview/analysis/recording_pass.h"

// Tone pair the demodulator is built for, and where its decision flips.
constexpr double kOneToneHz = 1200.0;
constexpr double kZeroToneHz = 1800.0;
constexpr double kBoundaryHz = 1440.0;
// The front end decides a sine below 1410 Hz as 1 bits and from 1500 Hz up
// as 0 bits; in between it wavers.
constexpr double kLowestWavering = 1410.0;
constexpr double kHighestWavering = 1500.0;
constexpr double kBitRate = 1200.0;
// Below this the detector loses frames.
constexpr double kNeededSnrDb = 16.0;

struct Hint {
  std::string code;
  std::string text;    // one sentence
  double startS = -1;  // where, in seconds; -1: the whole recording
  double endS = -1;
  std::string label;   // the cause in a few words, for a mark: "noise", "tones off by 250 Hz"
};

// A stretch of steady tones, and whether a frame ended by six 1 bits began
// in it.
struct Burst {
  std::int64_t startSample;
  std::int64_t endSample;
  bool completeFrame;
};

// The recording as its file describes itself, before SoX converts it.
struct RecordingLabel {
  double rate = 0;  // samples a second; 0: not known (a raw file)
  int channels = 0;
  std::string sampleFormat;  // as SoX names it, e.g. "16-bit Signed Integer PCM"
  int bits = 0;              // precision, e.g. 16
};

// What is known of the recording besides its samples.
struct RecordingFacts {
  bool raw = false;  // given as raw samples: its rate and format are presumed
  // A raw file that begins as a WAV file does ("RIFF"), with what its
  // format chunk states when that comes first (else left empty).
  std::optional<RecordingLabel> wavHeader;
  RecordingLabel label;
  std::vector<std::string> soxWarnings;  // without SoX's "sox WARN " prefix
  // Level of the first channel alone (dB of full scale), read when the
  // channels of a recording with several of them mix to silence.
  std::optional<double> firstChannelDb;
  // Each channel's crest factor (peak over RMS; a tone's is 1.41, noise's
  // 4 or more), read when a recording of several channels lost frames in
  // their mix.
  std::vector<double> channelCrests;
};

// How --raw samples were most probably written.
enum class RawLayout { kSigned32Little, kSigned16Little, kSigned32Big, kSigned16Big };

struct Diagnostics {
  double durationS = 0;
  std::int64_t samples = 0;
  std::vector<double> tonesHz;  // as the detector sees them, lower first; 0, 1 or 2
  std::optional<double> snrDb;
  double zeroShare = 0;
  double fullScaleShare = 0;
  double risesThroughZeroShare = 0;  // of the rises from negative to positive in signal
  std::uint64_t invertedSyncWords = 0;
  // Figures for the causes of lost frames, as numbers for tools that mend them.
  double dcOffset = 0;            // mean of the samples, fraction of full scale
  std::optional<double> humDb;    // mains hum against the tones
  double humHz = 0;               // 50 or 60
  std::optional<double> bitRate;  // bit/s, counted at 48000 samples a second
  std::vector<ToneReading> tonesOverTime;
  double toneSwingHz = 0;              // largest minus smallest centre of the two tones over time
  std::optional<double> marginMedian;  // |filter level - 300| at the sampling instants
  std::optional<double> marginTenth;   // its 10th percentile
  std::optional<double> toneBalanceDb;  // the lower tone's power over the upper's
  std::optional<double> recordedRate;  // the rate that makes the tones 1200 and 1800 Hz
  RawLayout rawLayout = RawLayout::kSigned32Little;
  std::vector<Burst> bursts;
  FrameTally frameTally;
  RecordingLabel label;
  std::vector<std::string> soxWarnings;
  std::vector<Hint> hints;
};

class Experiment;

// `experiment`, where given, tries each cause's correction over the
// stretches that lose frames: a cause that claims frames are lost is then
// named only where its correction recovers some.
Diagnostics Diagnose(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                     const Experiment* experiment = nullptr);
