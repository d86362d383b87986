#include "signalview/analysis/recording_pass.h"

#include <algorithm>
#include <bitset>

#include "signalview/analysis/side_thread.h"

namespace {

// Noise now and then passes for tones in a block; a burst holds them in
// most of a run of blocks, data or not.
constexpr std::size_t kToneRunBlocks = 5;
constexpr std::size_t kTonesInRun = 3;

struct HeldSpans {
  bool inBurst = false;
  bool inner = false;
  std::size_t steady = 0;
  std::size_t close = 0;
};

// The tones of the stretch from `start` to `end`, from the spans counted
// in it; the counts so far become the next stretch's start.
void AddToneReading(RecordingAnalysis& analysis, SpanCounts& steady, SpanCounts& close,
                    std::int64_t& start, std::int64_t end) {
  SpanCounts stretchSteady;
  SpanCounts stretchClose;
  for (std::size_t s = 0; s < steady.size(); ++s) {
    stretchSteady[s] = analysis.spacing.innerSteadySpans[s] - steady[s];
    stretchClose[s] = analysis.spacing.innerCloseSpans[s] - close[s];
  }
  const std::vector<double> tones = FindTones(stretchSteady, stretchClose);
  const double middle = static_cast<double>(start + end) / 2 / kSampleRate;
  analysis.toneReadings.push_back(
      ToneReading{middle, tones.size() == 2 ? tones[0] : 0.0, tones.empty() ? 0.0 : tones.back()});
  steady = analysis.spacing.innerSteadySpans;
  close = analysis.spacing.innerCloseSpans;
  start = end;
}

// The gatherers that need nothing but the samples, over a chunk block by
// block; `blockNumber`: the chunk's first block's.
void GatherFromSamples(RecordingAnalysis& analysis, const std::int32_t* chunk, std::size_t got,
                       std::size_t blockNumber) {
  for (std::size_t offset = 0; offset < got; offset += kBlockSamples, ++blockNumber) {
    const std::size_t count = std::min(kBlockSamples, got - offset);
    const std::int32_t* samples = chunk + offset;
    // A plain loop, which the compiler turns into vector instructions.
    std::int32_t low = samples[0];
    std::int32_t high = samples[0];
    for (std::size_t k = 1; k < count; ++k) {
      low = std::min(low, samples[k]);
      high = std::max(high, samples[k]);
    }
    analysis.envelope.push_back(BlockEnvelope{low, high});
    MeasureNoise(analysis.noise, samples, count);
    CountClicks(analysis.clicks, samples, count);
    if (blockNumber % kSampledEvery == 0) MeasureRawLayouts(analysis.rawLayouts, samples, count);
  }
}

}  // namespace

RecordingAnalysis AnalyseRecording(SampleFile& file, const PassProgress& progress,
                                   const SamplesAvailable& available, SampleGatherers gatherers) {
  RecordingAnalysis analysis;
  DemodulatorState state{};
  FrameTracker tracker;
  std::vector<std::int32_t> chunk(kCheckpointSamples);
  PowerSpectrum spectrum(kLongSpectrumSize);
  SpanCounts readingSteady{};  // the span counts when the current tone reading began
  SpanCounts readingClose{};
  std::int64_t readingStart = 0;
  std::size_t blockNumber = 0;
  std::size_t tracedBlocks = 0;
  std::bitset<kToneRunBlocks> toneRun;  // which of the newest blocks held tones
  // The block before this one, whose spans wait until it is known whether
  // the block after it holds tones too.
  HeldSpans held;
  // Reads the chunk alongside the rest of the pass, writing only its own
  // gatherers; done before the chunk is read over.
  SideThread side(gatherers == SampleGatherers::kAlongside);
  const std::int64_t chunkSamples = static_cast<std::int64_t>(kCheckpointSamples);
  for (std::int64_t at = 0;; at += chunkSamples) {
    const std::int64_t total = available ? available(at + chunkSamples) : file.sampleCount();
    if (at >= total) break;
    if (progress && !progress(static_cast<double>(at) / static_cast<double>(total))) break;
    const std::size_t wanted = static_cast<std::size_t>(std::min(chunkSamples, total - at));
    const std::size_t got = file.Read(at, wanted, chunk.data());
    if (got == 0) break;
    if (!analysis.checkpoints.empty()) EndInBandStretch(analysis.inBand);
    if (analysis.checkpoints.size() % kToneReadingCheckpoints == 0 && at > 0) {
      AddToneReading(analysis, readingSteady, readingClose, readingStart, at);
    }
    analysis.checkpoints.push_back(TraceStart{state, at, analysis.bits});
    const std::size_t firstBlock = analysis.toneBlocks.size();
    side.Start([&analysis, &chunk, got, blockNumber] {
      GatherFromSamples(analysis, chunk.data(), got, blockNumber);
    });
    for (std::size_t offset = 0; offset < got; offset += kBlockSamples, ++blockNumber) {
      const std::size_t count = std::min(kBlockSamples, got - offset);
      const std::int32_t* samples = chunk.data() + offset;
      const std::int64_t first = at + static_cast<std::int64_t>(offset);
      const TraceStart& start = tracker.Keep(state, samples, count, first);

      CrossingSpacingState& spacing = analysis.spacing;
      const std::uint64_t steadyBefore = spacing.steadyCount;
      spacing.shortestSince = spacing.longestSince = 0;
      CountCrossingSpacings(spacing, samples, count, first);
      const std::uint64_t steady = spacing.steadyCount - steadyBefore;
      const bool tones = steady >= kSteadySpansOfTones;
      toneRun <<= 1;
      toneRun[0] = tones;
      const BandPower powers = MeasureInBandNoise(analysis.inBand, samples, count, tones);
      // Inner: the blocks on both sides hold tones too, and its band
      // carries more than the rest of the spectrum.
      // The clock is still where the block before left it.
      if (blockNumber > 0) {
        ReadSpeed(analysis.speed, spacing.newSteady.data(), held.steady, held.inBurst,
                  blockNumber - 1, analysis.bits, state.bitClock.sampleCounter);
      }
      CountNewSpans(spacing, held.inBurst, held.inner && tones, held.steady, held.close);
      held.inBurst = tones && toneRun.count() >= kTonesInRun;
      held.inner = tones && toneRun[1] && powers.band >= powers.outside;
      held.steady = spacing.newSteady.size();
      held.close = spacing.newClose.size();
      const bool carrier = steady >= kSteadySpansOfCarrier &&
                           spacing.longestSince - spacing.shortestSince < kCarrierSpread;
      analysis.toneBlocks.push_back(
          static_cast<std::uint8_t>((tones ? kBlockTones : 0) | (carrier ? kBlockCarrier : 0)));
      CountSampleShares(analysis.shares, samples, count, first, tones);
      if (tones && (tracedBlocks < kFullyTracedBlocks || blockNumber % kSampledEvery == 0)) {
        const StageTrace trace = TraceStretch(start, samples, count);
        MeasureDecisions(analysis.decisions, trace);
        MeasureToneChanges(analysis.toneChanges, trace);
        MeasureToneLevels(analysis.toneLevels, trace);
        ++tracedBlocks;
      }

      tracker.Process(state, analysis.frames);
      for (std::uint32_t age = tracker.newBits(); age-- > 0;) {
        SearchInvertedSync(analysis.invertedSync, BitAt(state.bitRing, age));
        SearchReversedSync(analysis.reversedSync, BitAt(state.bitRing, age));
      }
      analysis.bits = tracker.bits();
    }
    if (got >= kLongSpectrumSize) {
      std::size_t toned = 0;
      for (std::size_t b = firstBlock; b < analysis.toneBlocks.size(); ++b) {
        toned += analysis.toneBlocks[b] & kBlockTones;
      }
      AddToLongSpectrum(analysis.longSpectrum, spectrum, chunk.data(),
                        2 * toned >= analysis.toneBlocks.size() - firstBlock);
    }
    side.Wait();
    analysis.sampleCount = at + static_cast<std::int64_t>(got);
  }
  CountNewSpans(analysis.spacing, held.inBurst, false, held.steady, held.close);
  if (!analysis.checkpoints.empty()) EndInBandStretch(analysis.inBand);
  if (analysis.sampleCount > readingStart) {
    AddToneReading(analysis, readingSteady, readingClose, readingStart, analysis.sampleCount);
  }
  EndSampleShares(analysis.shares, analysis.sampleCount);
  if (progress) progress(1.0);
  return analysis;
}
