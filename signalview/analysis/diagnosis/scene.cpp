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

// One signal alone keeps the band's power steady from block to block; two
// beat against each other, so that the sum's power swings between that of
// their difference and of their sum. Over windows of 4 blocks: alone, the
// power spreads by about 0.02 of its mean (in noise at 6 dB too, and below
// 0.08 on a fading signal's slopes or in a slow tremolo); where a second
// transmitter joins, by 0.15 to 0.35, at a mean well above that of one
// alone (fading and clicks never raise it so). A run of steady windows
// shows one transmitter alone, even for less than a tenth of a second
// before the other starts; an echo, with the two all along, has none.
constexpr std::size_t kSpreadWindow = 4;
constexpr double kAloneSpread = 0.08;
constexpr std::size_t kAloneWindows = 12;  // 64 ms
constexpr double kBeatingSpread = 0.15;
constexpr double kBeatingOverAlone = 1.2;
constexpr std::size_t kBeatingWindows = 16;

Overlap FindOverlap(const RecordingAnalysis& analysis) {
  const std::vector<BandPower>& powers = analysis.inBand.blockPowers;
  const std::vector<bool> band = BandBlocks(analysis);
  struct Window {
    std::size_t block;
    double mean;
    double spread;
  };
  std::vector<Window> windows;
  for (std::size_t b = 0; b + kSpreadWindow <= std::min(powers.size(), band.size()); ++b) {
    double sum = 0;
    double squares = 0;
    bool inBand = true;
    for (std::size_t k = b; k < b + kSpreadWindow; ++k) {
      inBand = inBand && band[k];
      sum += powers[k].band;
      squares += static_cast<double>(powers[k].band) * powers[k].band;
    }
    const double mean = sum / kSpreadWindow;
    if (!inBand || mean <= 0) continue;
    windows.push_back({b, mean, std::sqrt(std::max(0.0, squares / kSpreadWindow - mean * mean)) / mean});
  }
  // One transmitter alone: its level, from a run of steady windows.
  std::vector<double> aloneLevels;
  bool alone = false;
  std::size_t run = 0;
  for (std::size_t w = 0; w < windows.size(); ++w) {
    const bool follows = w > 0 && windows[w].block == windows[w - 1].block + 1;
    run = windows[w].spread < kAloneSpread ? (follows ? run + 1 : 1) : 0;
    alone = alone || run >= kAloneWindows;
    if (windows[w].spread < kAloneSpread) aloneLevels.push_back(windows[w].mean);
  }
  Overlap overlap;
  if (!alone) return overlap;
  std::nth_element(aloneLevels.begin(),
                   aloneLevels.begin() + static_cast<std::ptrdiff_t>(aloneLevels.size() / 2),
                   aloneLevels.end());
  const double aloneLevel = aloneLevels[aloneLevels.size() / 2];
  std::size_t beating = 0;
  for (const Window& window : windows) {
    if (window.spread < kBeatingSpread || window.mean < kBeatingOverAlone * aloneLevel) continue;
    const std::int64_t start = static_cast<std::int64_t>(window.block * kBlockSamples);
    if (beating++ == 0) overlap.startSample = start;
    overlap.endSample = std::min(analysis.sampleCount,
                                 start + static_cast<std::int64_t>(kSpreadWindow * kBlockSamples));
  }
  overlap.present = beating >= kBeatingWindows;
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

// Stretches lead the frames they hold by this much, so that the stages
// settle (the filters, the bit clock) before the preamble.
constexpr std::int64_t kTrialLead = 9600;  // 0.2 s
constexpr std::int64_t kTrialTail = 2400;
// A frame: its bytes' bits after its first.
std::int64_t FrameEnd(const Frame& frame) {
  return frame.startSample + static_cast<std::int64_t>(frame.bytes.size()) * 8 * kSamplesPerBit;
}
// Tried over at most this much of the recording, in its order.
constexpr std::int64_t kMostTried = 60 * 48000;

std::vector<SampleStretch> LossyStretches(const RecordingAnalysis& analysis, const Diagnostics& d,
                                          const Scene& scene) {
  std::vector<SampleStretch> lossy = scene.frameless;
  lossy.insert(lossy.end(), scene.skipped.begin(), scene.skipped.end());
  for (const Burst& burst : d.bursts) {
    if (!burst.completeFrame) lossy.push_back({burst.startSample, burst.endSample});
  }
  for (const Frame& frame : analysis.frames) {
    if (!frame.confident) lossy.push_back({frame.startSample, FrameEnd(frame)});
  }
  if (lossy.empty() && analysis.frames.empty()) lossy.push_back({0, analysis.sampleCount});
  for (SampleStretch& stretch : lossy) {
    stretch.start = std::max<std::int64_t>(0, stretch.start - kTrialLead);
    stretch.end = std::min(analysis.sampleCount, stretch.end + kTrialTail);
  }
  std::sort(lossy.begin(), lossy.end(),
            [](const SampleStretch& a, const SampleStretch& b) { return a.start < b.start; });
  // Overlapping ones as one, up to the most that is tried.
  std::vector<SampleStretch> merged;
  std::int64_t total = 0;
  for (const SampleStretch& stretch : lossy) {
    if (!merged.empty() && stretch.start <= merged.back().end) {
      total += std::max<std::int64_t>(0, stretch.end - merged.back().end);
      merged.back().end = std::max(merged.back().end, stretch.end);
    } else {
      merged.push_back(stretch);
      total += stretch.end - stretch.start;
    }
    if (total >= kMostTried) break;
  }
  return merged;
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
  scene.allConfident = !scene.lost && !analysis.frames.empty() &&
                       std::all_of(analysis.frames.begin(), analysis.frames.end(),
                                   [](const Frame& f) { return f.ended && f.confident; });
  scene.lossy = LossyStretches(analysis, d, scene);
  return scene;
}
