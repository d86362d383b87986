#include "signalview/analysis/bursts.h"

#include <algorithm>

namespace {

constexpr std::size_t kBridgedBlocks = 4;   // 21 ms
constexpr std::size_t kShortestBurst = 10;  // blocks: 53 ms, 64 bits
// A stretch of data this long without a complete frame lost one: longer
// than the idle bits and the preamble between two frames.
constexpr std::int64_t kLongestFrameless = 48 * kSamplesPerBit;
// How long a frame takes on air from its sampling instants, and how much of
// the burst before its first bit belongs to it (the preamble, the filter's
// delay).
constexpr std::int64_t kSamplesPerByte = 8 * kSamplesPerBit;
constexpr std::int64_t kFrameLead = 16 * kSamplesPerBit;
// Longer silences part two transmissions.
constexpr std::int64_t kLongestDropout = 48000 / 4;
// Tenths of the usual spacing of frames from which one was skipped.
constexpr std::int64_t kSkippedSpacing = 16;
// Bits of a frame cut short that were decided after the tones stopped: at
// least the six ones of its end.
constexpr std::int64_t kBitsDecidedInGap = 4;
// A sudden gap: the level of a block a quarter of the frame's or less.
constexpr std::int64_t kGapDrop = 4;
constexpr std::int64_t kDropoutReach = 3 * static_cast<std::int64_t>(kBlockSamples);

// A block belongs to a burst only where the tones' band carries the signal
// well above the band's noise floor and above the level outside the band:
// hiss spreads its power over the whole spectrum (white hiss puts a tenth
// of it in the band, the hiss of a recording at 8000 a second three
// fifths), tones put theirs in the band.
constexpr float kOverOutside = 2;  // 3 dB
constexpr float kOverFloor = 4;    // 6 dB

std::int64_t BlockStart(std::size_t block) {
  return static_cast<std::int64_t>(block * kBlockSamples);
}

bool HoldsTones(const RecordingAnalysis& analysis, std::int64_t sample) {
  if (sample < 0 || sample >= analysis.sampleCount) return false;
  return (analysis.toneBlocks[static_cast<std::size_t>(sample) / kBlockSamples] & kBlockTones) != 0;
}

// The sampling instant of a frame's last bit.
std::int64_t LastBit(const Frame& frame) {
  return frame.startSample +
         (static_cast<std::int64_t>(frame.bytes.size()) * 8 - 1) * kSamplesPerBit;
}

float Median(std::vector<float>& values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The band's noise floor: the power in the band that a tenth of the blocks
// stay below, where that lies well below the median block's (the
// recording has quiet stretches to measure it in). Else the recording is
// alike all through: tones, where its median block carries more in the
// band than outside it (no floor then), or hiss (its median is the floor).
float BandFloor(const InBandNoiseState& band) {
  std::vector<float> inside;
  std::vector<float> outside;
  for (const BandPower& p : band.blockPowers) {
    inside.push_back(p.band);
    outside.push_back(p.outside);
  }
  if (inside.empty()) return 0;
  const float median = Median(inside);
  const auto tenth = inside.begin() + static_cast<std::ptrdiff_t>(inside.size() / 10);
  std::nth_element(inside.begin(), tenth, inside.end());
  if (kOverFloor * *tenth <= median) return *tenth;
  return median >= kOverOutside * Median(outside) ? 0 : median;
}

}  // namespace

std::vector<bool> BandBlocks(const RecordingAnalysis& analysis) {
  const std::vector<BandPower>& powers = analysis.inBand.blockPowers;
  const float floor = BandFloor(analysis.inBand);
  std::vector<bool> band(powers.size());
  for (std::size_t b = 0; b < powers.size(); ++b) {
    band[b] = powers[b].band >= kOverOutside * powers[b].outside &&
              powers[b].band >= kOverFloor * floor && powers[b].band > 0;
  }
  return band;
}

std::vector<bool> BurstBlocks(const RecordingAnalysis& analysis) {
  const std::vector<std::uint8_t>& blocks = analysis.toneBlocks;
  std::vector<bool> burst = BandBlocks(analysis);
  burst.resize(blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    burst[b] = burst[b] && (blocks[b] & kBlockTones) != 0;
  }
  return burst;
}

bool DataInBand(const RecordingAnalysis& analysis) {
  const std::vector<bool> band = BandBlocks(analysis);
  std::size_t run = 0;
  for (std::size_t b = 0; b < band.size() && b < analysis.toneBlocks.size(); ++b) {
    run = band[b] && (analysis.toneBlocks[b] & kBlockCarrier) == 0 ? run + 1 : 0;
    if (run >= kShortestBurst) return true;
  }
  return false;
}

std::vector<Burst> FindBursts(const RecordingAnalysis& analysis) {
  std::vector<Burst> bursts;
  const std::vector<bool> blocks = BurstBlocks(analysis);
  std::size_t b = 0;
  while (b < blocks.size()) {
    if (!blocks[b]) {
      ++b;
      continue;
    }
    const std::size_t first = b;
    std::size_t last = b;
    for (std::size_t quiet = 0; b < blocks.size() && quiet <= kBridgedBlocks; ++b) {
      if (blocks[b]) {
        last = b;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    b = last + 1;
    if (last + 1 - first < kShortestBurst) continue;
    const std::int64_t start = BlockStart(first);
    const std::int64_t end = std::min(BlockStart(last + 1), analysis.sampleCount);
    // A frame's first bit can be decided in the block before the first
    // that counts as tones: it belongs to the burst within its preamble.
    bool complete = false;
    for (const Frame& frame : analysis.frames) {
      complete = complete || (frame.ended && frame.startSample >= start - kFrameLead &&
                              frame.startSample < end + static_cast<std::int64_t>(kBlockSamples));
    }
    bursts.push_back(Burst{start, end, complete});
  }
  return bursts;
}

std::vector<SampleStretch> StretchesWithoutFrames(const RecordingAnalysis& analysis,
                                                  const std::vector<Burst>& bursts) {
  std::vector<SampleStretch> lost;
  for (const Burst& burst : bursts) {
    // What the complete frames cover, in order; the rest of the burst is
    // looked at for data.
    std::vector<SampleStretch> covered;
    for (const Frame& frame : analysis.frames) {
      if (!frame.ended || frame.startSample < burst.startSample - kFrameLead ||
          frame.startSample >= burst.endSample) {
        continue;
      }
      covered.push_back(SampleStretch{
          frame.startSample - kFrameLead,
          frame.startSample + static_cast<std::int64_t>(frame.bytes.size()) * kSamplesPerByte});
    }
    std::int64_t from = burst.startSample;
    covered.push_back(SampleStretch{burst.endSample, burst.endSample});
    for (const SampleStretch& frame : covered) {
      const std::int64_t to = std::min(frame.start, burst.endSample);
      if (to - from >= kLongestFrameless) {
        std::size_t data = 0;
        std::size_t blocks = 0;
        for (std::int64_t s = from; s < to; s += static_cast<std::int64_t>(kBlockSamples)) {
          const std::uint8_t block =
              analysis.toneBlocks[static_cast<std::size_t>(s) / kBlockSamples];
          data += (block & kBlockTones) != 0 && (block & kBlockCarrier) == 0;
          ++blocks;
        }
        if (3 * data >= blocks) lost.push_back(SampleStretch{from, to});
      }
      from = std::max(from, frame.end);
    }
  }
  return lost;
}

std::vector<SampleStretch> SkippedFrames(const RecordingAnalysis& analysis) {
  std::vector<std::int64_t> starts;
  for (const Frame& frame : analysis.frames) {
    if (frame.ended) starts.push_back(frame.startSample);
  }
  std::vector<SampleStretch> skipped;
  if (starts.size() < 3) return skipped;
  std::vector<std::int64_t> spacings;
  for (std::size_t f = 1; f < starts.size(); ++f) spacings.push_back(starts[f] - starts[f - 1]);
  std::vector<std::int64_t> sorted = spacings;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                   sorted.end());
  const std::int64_t usual = sorted[sorted.size() / 2];
  for (std::size_t f = 0; f < spacings.size(); ++f) {
    if (10 * spacings[f] < kSkippedSpacing * usual) continue;
    std::size_t tones = 0;
    std::size_t blocks = 0;
    for (std::int64_t s = starts[f]; s < starts[f + 1];
         s += static_cast<std::int64_t>(kBlockSamples)) {
      tones += analysis.toneBlocks[static_cast<std::size_t>(s) / kBlockSamples] & kBlockTones;
      ++blocks;
    }
    if (2 * tones >= blocks) skipped.push_back(SampleStretch{starts[f], starts[f + 1]});
  }
  return skipped;
}

std::vector<Dropout> Dropouts(const RecordingAnalysis& analysis) {
  std::vector<Dropout> dropouts;
  // Once the tones stop, the decision holds and the ones that follow end
  // the frame there.
  const auto breaks = [&analysis](std::int64_t start) {
    return std::any_of(analysis.frames.begin(), analysis.frames.end(), [start](const Frame& f) {
      return start > f.startSample && start + kBitsDecidedInGap * kSamplesPerBit <= LastBit(f);
    });
  };
  for (const ZeroRun& run : analysis.shares.zeroRuns) {
    const std::int64_t end = run.start + run.length;
    bool before = false;
    bool after = false;
    for (std::int64_t d = 1; d <= kDropoutReach; d += static_cast<std::int64_t>(kBlockSamples)) {
      before = before || HoldsTones(analysis, run.start - d);
      after = after || HoldsTones(analysis, end - 1 + d);
    }
    // Zeros that run to the end are the recording's end (a filter's tail):
    // a frame cut there shows as cut off.
    if (!before || end >= analysis.sampleCount) continue;
    const bool breaksFrame = breaks(run.start);
    if (breaksFrame || (after && run.length <= kLongestDropout)) {
      dropouts.push_back(Dropout{SampleStretch{run.start, end}, breaksFrame});
    }
  }
  // A sudden gap without exact zeros (a recorder's dither or hiss): within
  // a frame, a block without tones whose level has dropped.
  for (const Frame& frame : analysis.frames) {
    const std::size_t first = static_cast<std::size_t>(frame.startSample) / kBlockSamples;
    const std::size_t last = std::min(
        analysis.envelope.size(),
        static_cast<std::size_t>(std::max<std::int64_t>(0, LastBit(frame) - kBitsDecidedInGap * kSamplesPerBit)) /
            kBlockSamples);
    const auto gap = [&analysis, first](std::size_t b) {
      const auto swing = [&analysis](std::size_t c) {
        return static_cast<std::int64_t>(analysis.envelope[c].high) - analysis.envelope[c].low;
      };
      return (analysis.toneBlocks[b] & kBlockTones) == 0 && kGapDrop * swing(b) <= swing(first);
    };
    std::size_t b = first + 1;
    while (b < last && !gap(b)) ++b;
    if (b >= last) continue;
    std::size_t end = b + 1;
    while (end < analysis.envelope.size() && gap(end)) ++end;
    const SampleStretch stretch{BlockStart(b),
                                std::min(BlockStart(end), analysis.sampleCount)};
    const bool known = std::any_of(dropouts.begin(), dropouts.end(), [&stretch](const Dropout& d) {
      return d.stretch.start < stretch.end && stretch.start < d.stretch.end;
    });
    if (!known) dropouts.push_back(Dropout{stretch, true});
  }
  std::sort(dropouts.begin(), dropouts.end(), [](const Dropout& a, const Dropout& b) {
    return a.stretch.start < b.stretch.start;
  });
  return dropouts;
}
