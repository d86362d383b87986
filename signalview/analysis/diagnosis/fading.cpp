#include <algorithm>
#include <cmath>
#include <vector>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"

namespace {

// A dip: blocks whose swing lies this far below the median swing of the
// blocks with tones, between strong tones on both sides, no longer than a
// slow fade lasts (a fade of 30 dB at 0.7 Hz stays 10 dB down for 0.9 s;
// longer gaps part transmissions) and not silence (a dropout's). Noise
// alone never swings 10 dB below the tones' median while they are on
// (tonegen's frames at 6 to 30 dB of white, pink or band noise: none of the
// controls and noise families gets fading); tonegen --fading 0.7:30 at
// 20 dB loses 11 of 20 frames, 1.5:25 at 25 dB 8 or 9.
constexpr double kDipBelowMedian = 0.316;  // 10 dB
constexpr double kLongestDipS = 1.0;
constexpr int kFewestDips = 2;
constexpr std::size_t kFewestBlocks = 2;

std::optional<Hint> Find(const Scene& scene, const Named& named) {
  // Unequal tones dip with the bits (a run of the weaker tone), not with
  // the signal's strength.
  const bool unequal = std::any_of(named.hints.begin(), named.hints.end(),
                                   [](const Hint& hint) { return hint.code == "tone_imbalance"; });
  if (!scene.lost || unequal) return std::nullopt;
  const RecordingAnalysis& analysis = scene.analysis;
  const std::size_t blocks = std::min(analysis.envelope.size(), analysis.toneBlocks.size());
  std::vector<double> swings;
  for (std::size_t b = 0; b < blocks; ++b) {
    if ((analysis.toneBlocks[b] & kBlockTones) != 0) {
      swings.push_back(static_cast<double>(analysis.envelope[b].high) - analysis.envelope[b].low);
    }
  }
  if (swings.empty()) return std::nullopt;
  std::nth_element(swings.begin(), swings.begin() + static_cast<std::ptrdiff_t>(swings.size() / 2),
                   swings.end());
  const double low = kDipBelowMedian * swings[swings.size() / 2];
  const std::size_t longest = static_cast<std::size_t>(kLongestDipS * kSampleRate / kBlockSamples);
  // A dip is a run of blocks between blocks of strong tones, with some low
  // ones in it (noise peaks may rise above the mark within it).
  int dips = 0;
  double deepest = 1;
  std::int64_t first = -1;
  std::int64_t last = -1;
  bool strongBefore = false;
  std::size_t runStart = 0;
  std::size_t runLength = 0;
  std::size_t lowBlocks = 0;
  double lowest = 1e300;
  bool silent = false;
  for (std::size_t b = 0; b < blocks; ++b) {
    const double swing = static_cast<double>(analysis.envelope[b].high) - analysis.envelope[b].low;
    const bool strong = (analysis.toneBlocks[b] & kBlockTones) != 0 && swing >= low;
    if (!strong) {
      if (runLength == 0) runStart = b, lowBlocks = 0, lowest = 1e300, silent = false;
      ++runLength;
      if (swing < low) ++lowBlocks;
      lowest = std::min(lowest, swing);
      silent = silent || swing == 0;
      continue;
    }
    if (strongBefore && runLength > 0 && runLength <= longest && lowBlocks >= kFewestBlocks &&
        !silent) {
      ++dips;
      deepest = std::min(deepest, lowest / (low / kDipBelowMedian));
      const std::int64_t at = static_cast<std::int64_t>(runStart * kBlockSamples);
      if (first < 0) first = at;
      last = at;
    }
    runLength = 0;
    strongBefore = true;
  }
  if (dips < kFewestDips) return std::nullopt;
  const double deepestDb = -20 * std::log10(std::max(deepest, 1e-6));
  return Hint{"",
              Format("The signal fades %.0f times ", static_cast<double>(dips)) +
                  Stretch(Seconds(first), Seconds(last)) +
                  Format(", by up to %.0f dB, and the noise takes over in the dips; no correction "
                         "helps the zero crossings there, so improve the antenna or its "
                         "position, or record where the signal is steadier.",
                         deepestDb),
              Seconds(first), Seconds(last), "fading"};
}

}  // namespace

extern const Cause kFading;
const Cause kFading{"fading", Find, nullptr, false, true, true};
