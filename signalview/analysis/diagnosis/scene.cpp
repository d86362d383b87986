#include "signalview/analysis/diagnosis/scene.h"

#include <algorithm>
#include <cmath>

#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

constexpr double kRisesThroughZeroWorthNoting = 0.05;
constexpr double kDcWorthNoting = 0.02;
constexpr double kHumWorthNotingDb = -20;
constexpr double kSwingWorthNotingHz = 60;

ToneSpan Tones(const RecordingAnalysis& analysis) {
  ToneSpan where;
  const std::vector<std::uint8_t>& blocks = analysis.toneBlocks;
  const auto first = std::find_if(blocks.begin(), blocks.end(),
                                  [](std::uint8_t b) { return (b & kBlockTones) != 0; });
  if (first == blocks.end()) return where;
  const auto last = std::find_if(blocks.rbegin(), blocks.rend(),
                                 [](std::uint8_t b) { return (b & kBlockTones) != 0; });
  const auto block = [](std::ptrdiff_t b) {
    return Seconds(static_cast<std::int64_t>(b) * static_cast<std::int64_t>(kBlockSamples));
  };
  where.startS = block(first - blocks.begin());
  where.endS = std::min(Seconds(analysis.sampleCount), block(blocks.rend() - last));
  where.text = " in the tones " + Stretch(where.startS, where.endS);
  return where;
}

// Two signals in some stretches, one alone in others: a second
// transmitter came and went (an echo stays all along).
Overlap FindOverlap(const RecordingAnalysis& analysis) {
  const std::vector<EnvelopeKind>& envelopes = analysis.inBand.envelopes;
  Overlap overlap;
  overlap.first = envelopes.size();
  bool steady = false;
  for (std::size_t c = 0; c < envelopes.size(); ++c) {
    // The end's short stretch holds too few values to judge (the fade of
    // a resampler's filter reads as a swing).
    const std::int64_t stretchEnd = static_cast<std::int64_t>((c + 1) * kCheckpointSamples);
    if (2 * (stretchEnd - analysis.sampleCount) > static_cast<std::int64_t>(kCheckpointSamples)) {
      continue;
    }
    steady = steady || envelopes[c] == EnvelopeKind::kSteady;
    if (envelopes[c] != EnvelopeKind::kTwoSignals) continue;
    overlap.first = std::min(overlap.first, c);
    overlap.last = c;
  }
  overlap.present = overlap.first < envelopes.size() && steady;
  return overlap;
}

// The median of the blocks' swings from lowest to highest sample, a
// fraction of full scale.
double MedianSwing(const RecordingAnalysis& analysis) {
  std::vector<double> swings;
  swings.reserve(analysis.envelope.size());
  for (const BlockEnvelope& block : analysis.envelope) {
    swings.push_back((static_cast<double>(block.high) - block.low) / 2147483648.0);
  }
  if (swings.empty()) return 0;
  std::nth_element(swings.begin(), swings.begin() + static_cast<std::ptrdiff_t>(swings.size() / 2),
                   swings.end());
  return swings[swings.size() / 2];
}

}  // namespace

Scene MakeScene(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                const Diagnostics& d) {
  Scene scene{analysis, facts, d, {}, {}, {}, false, {}, {}};
  scene.tones = Tones(analysis);
  scene.frameless = StretchesWithoutFrames(analysis, d.bursts);
  scene.skipped = SkippedFrames(analysis);
  for (const Frame& frame : analysis.frames) scene.cut = scene.cut || !frame.ended;
  scene.dropouts = Dropouts(analysis);
  scene.overlap = FindOverlap(analysis);
  scene.exactZerosMatter = d.risesThroughZeroShare >= kRisesThroughZeroWorthNoting;
  scene.dcMatters = std::fabs(d.dcOffset) >= kDcWorthNoting;
  scene.dcHidesTones =
      scene.dcMatters && d.tonesHz.empty() && MedianSwing(analysis) >= kDcWorthNoting;
  scene.humMatters = d.humDb && *d.humDb >= kHumWorthNotingDb;
  scene.swinging = d.toneSwingHz >= kSwingWorthNotingHz;
  scene.drifting = scene.swinging && !scene.exactZerosMatter;
  scene.noisy = d.snrDb && *d.snrDb < kNeededSnrDb;
  // Lost frames need no knowledge of what was sent: data without a frame,
  // frames skipped, cut short or broken by a dropout, a sync word with
  // inverted bits, two signals at once, tones (or a signal in their band)
  // that gave nothing.
  const bool broken = std::any_of(scene.dropouts.begin(), scene.dropouts.end(),
                                  [](const Dropout& dropout) { return dropout.breaksFrame; });
  scene.lost = !scene.frameless.empty() || !scene.skipped.empty() || scene.cut ||
               d.invertedSyncWords > 0 || scene.overlap.present || broken ||
               (analysis.frames.empty() && (d.tonesHz.size() == 2 || scene.humMatters ||
                                            scene.dcHidesTones || DataInBand(analysis)));
  return scene;
}
