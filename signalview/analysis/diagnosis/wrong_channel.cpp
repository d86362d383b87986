#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/number_text.h"

namespace {

// The channel whose crest factor is that of tones (tones with noise at
// 16 dB read below 2) while every other one's is that of noise or speech
// (3 or more): the signal is there. 0: none stands out.
constexpr double kTonesCrest = 2.0;
constexpr double kOtherCrest = 3.0;

int ChannelOfTones(const std::vector<double>& crests) {
  int found = 0;
  for (std::size_t c = 0; c < crests.size(); ++c) {
    if (crests[c] < kTonesCrest) {
      if (found != 0) return 0;
      found = static_cast<int>(c) + 1;
    } else if (crests[c] < kOtherCrest) {
      return 0;
    }
  }
  return found;
}

std::string ChannelName(int channel, int channels) {
  if (channels == 2) return channel == 1 ? "left" : "right";
  return Format("%.0f", static_cast<double>(channel));
}

// A recording of several channels whose mix loses frames: the signal may be
// in one of them alone, with noise or another signal in the others. Where
// the mix holds no tones while the first channel does, the channels cancel
// instead.
std::optional<Hint> Find(const Scene& scene, const Named&) {
  const int channels = scene.facts.label.channels;
  const bool cancel = scene.facts.firstChannelDb && scene.d.tonesHz.empty();
  if (channels < 2 || !scene.lost || cancel) return std::nullopt;
  const int channel = ChannelOfTones(scene.facts.channelCrests);
  if (channel != 0) {
    return Hint{"",
                "The tones are in the " + ChannelName(channel, channels) +
                    Format(" channel alone (its crest factor %.1f, a tone's; the other channels "
                           "hold noise or another signal), and mixing the %.0f channels loses "
                           "frames; take that channel (sox FILE out.wav remix %.0f) or use "
                           "--repair.",
                           scene.facts.channelCrests[static_cast<std::size_t>(channel - 1)],
                           static_cast<double>(channels), static_cast<double>(channel)),
                -1, -1, ChannelName(channel, channels) + " channel"};
  }
  return Hint{"",
              Format("The recording has %.0f channels and their mix loses frames, so the signal "
                     "may be in one of them with noise or another signal in the other; take "
                     "that channel (sox FILE out.wav remix 1, or remix 2) or use --repair.",
                     static_cast<double>(channels)),
              -1, -1, "one channel"};
}

// Each channel alone, as the repair reads them (they come with the
// channels that cancel too, under that name, where this is not named).
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  if (!basis.Named("wrong_channel")) return;
  for (const CorrectionBasis::Alternative& alternative : basis.alternatives) {
    if (!alternative.channel) continue;
    std::vector<StepSettings> steps = CorrectionBasis::AtRate(basis.statedRate);
    candidates.push_back({"one channel", alternative.reading, steps});
    steps.push_back({StepKind::kBandLimit});
    candidates.push_back({"one channel, noise", alternative.reading, steps});
  }
}

}  // namespace

extern const Cause kWrongChannel;
const Cause kWrongChannel{"wrong_channel", Find, Correct, false, true, true};
