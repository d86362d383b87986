#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "demodulator/stages/block.h"
#include "signalview/analysis/crossing_spacing.h"
#include "signalview/analysis/decision_margin.h"
#include "signalview/analysis/diagnosis/bit_rate.h"
#include "signalview/analysis/diagnosis/click_count.h"
#include "signalview/analysis/diagnosis/reversed_sync.h"
#include "signalview/analysis/diagnosis/speed_readings.h"
#include "signalview/analysis/diagnosis/tone_levels.h"
#include "signalview/analysis/frame_tracker.h"
#include "signalview/analysis/in_band_noise.h"
#include "signalview/analysis/inverted_sync.h"
#include "signalview/analysis/long_fft.h"
#include "signalview/analysis/noise_meter.h"
#include "signalview/analysis/raw_layout.h"
#include "signalview/analysis/sample_shares.h"
#include "signalview/analysis/stage_trace.h"
#include "signalview/analysis/tone_finder.h"
#include "signalview/source/sample_file.h"

// The state of every stage is kept at every checkpoint, so that any stretch
// can be traced again from the checkpoint before it.
constexpr std::size_t kCheckpointBlocks = 64;
constexpr std::size_t kCheckpointSamples = kCheckpointBlocks * kBlockSamples;
constexpr double kSampleRate = 48000.0;      // what the demodulator's timing presumes
constexpr std::int64_t kSamplesPerBit = 40;  // at 1200 bit/s
// A block holds tones when at least this many steady spans end in it
// (a block of a tone has 12 to 19 crossings).
constexpr std::uint64_t kSteadySpansOfTones = 4;
// It holds one steady carrier, no data, when nearly all its spans are
// steady and of one length (the two tones' periods, 40 and 26.7 samples,
// lie further apart).
constexpr std::uint64_t kSteadySpansOfCarrier = 10;
constexpr std::int64_t kCarrierSpread = 5;
// What toneBlocks holds for each block.
constexpr std::uint8_t kBlockTones = 1;
constexpr std::uint8_t kBlockCarrier = 2;
// One block in this many is measured for the raw layouts, and traced again
// for the decision margin once the first kFullyTracedBlocks blocks with
// tones have been: enough for their statistics at a fraction of the cost,
// and all of a short recording.
constexpr std::size_t kSampledEvery = 64;
constexpr std::size_t kFullyTracedBlocks = 512;
// The tones over time are read over stretches of this many checkpoints.
constexpr std::size_t kToneReadingCheckpoints = 2;

// The lowest and highest sample of a block.
struct BlockEnvelope {
  std::int32_t low;
  std::int32_t high;
};

struct RecordingAnalysis {
  std::int64_t sampleCount = 0;
  std::vector<TraceStart> checkpoints;  // checkpoint c starts at sample c * kCheckpointSamples
  std::vector<BlockEnvelope> envelope;  // one per block
  std::vector<Frame> frames;
  CrossingSpacingState spacing;
  NoiseMeterState noise;
  SampleSharesState shares;
  InvertedSyncState invertedSync;
  ReversedSyncState reversedSync;
  ClickCountState clicks;
  ToneLevelsState toneLevels;
  SpeedReadingsState speed;
  std::int64_t bits = 0;
  std::vector<std::uint8_t> toneBlocks;  // one per block: kBlockTones, kBlockCarrier
  InBandNoiseState inBand;               // its stretches are the checkpoints'
  DecisionMarginState decisions;
  ToneChangesState toneChanges;
  RawLayoutState rawLayouts;
  LongSpectrumState longSpectrum;  // one spectrum at the start of each checkpoint
  std::vector<ToneReading> toneReadings;
};

// progress(fraction done) is called now and then; when it returns false
// the pass stops and the analysis covers what was read so far.
using PassProgress = std::function<bool(double)>;

// How many samples the input holds once at least `wanted` are there (fewer
// only at its end): a file that SoX is still writing grows while the pass
// reads it. Without it, the file's length at the start.
using SamplesAvailable = std::function<std::int64_t(std::int64_t wanted)>;

// Where the gatherers that need only the samples run: on a thread of their
// own alongside the stages, for one recording at a time; or on the pass's
// own thread, when every core already has a recording of its own and
// another thread would only cost its wake-ups.
enum class SampleGatherers { kAlongside, kOnThePassThread };

// One pass over the whole file through the demodulator's own block loop
// stages, with the diagnostics' counts gathered on the way.
RecordingAnalysis AnalyseRecording(SampleFile& file, const PassProgress& progress = {},
                                   const SamplesAvailable& available = {},
                                   SampleGatherers gatherers = SampleGatherers::kAlongside);
