
#include <cmath>

#include "signalview/analysis/diagnosis/bit_rate.h"
#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/hint_words.h"
#include "signalview/analysis/diagnosis/speed_readings.h"

namespace {

// The tones' speed, read every 21 ms inside bursts, follows a sine of
// 0.3-10 Hz closely (tonegen's --wow at 1-8 Hz and 1.5-3 %, up to 15 dB of
// noise: 92 % of its variation or more; noise, clicks, hum, fading and a
// clock error: at most 52 %, by 0.4 % at most), and by more than a tape's
// speed wavers unheard. The bit clock is thrown about with it, though by
// less than the tones where it cannot keep up (it moves by one sample a bit
// at most, and slips): by a sixth of their depth or more for wow, by under
// 2 % of it for tones that swing alone (a receiver's tuning, --drift 40 to
// 200 at 1-8 Hz), whose bits keep their pace.
constexpr double kToneFit = 0.6;
constexpr double kLeastPercent = 0.7;
constexpr double kBitShareOfTones = 0.1;
// Over its periods a swing averages out: a mean bit rate this far off 1200
// bit/s is the sender's clock besides (further than kOtherBitRate, another
// bit rate).
constexpr double kClockBesides = 0.005;
// Wow is the slow swing, flutter the fast one.
constexpr double kFlutterHz = 4.0;

std::optional<SpeedSwing> Swing(const Diagnostics& d, const SpeedReadingsState& speed) {
  const bool pair = d.tonesHz.size() == 2;
  std::optional<SpeedSwing> swing = FitSpeedSwing(speed, pair ? d.tonesHz[0] : kOneToneHz,
                                                  pair ? d.tonesHz[1] : kZeroToneHz);
  if (!swing || swing->toneFit < kToneFit || swing->tonePercent < kLeastPercent ||
      swing->bitPercent < kBitShareOfTones * swing->tonePercent) {
    return std::nullopt;
  }
  return swing;
}

std::optional<Hint> Find(const Scene& scene, const Named& named) {
  if (named.lossExplained) return std::nullopt;
  const std::optional<SpeedSwing> swing = Swing(scene.d, scene.analysis.speed);
  if (!swing) return std::nullopt;
  const double startS = Seconds(static_cast<std::int64_t>(swing->firstBlock * kBlockSamples));
  const double endS = Seconds(static_cast<std::int64_t>(swing->lastBlock * kBlockSamples));
  const char* kind = swing->hz < kFlutterHz ? "wow" : "flutter";
  return Hint{"",
              Format("The tape's speed swings by %.1f %% ", swing->tonePercent) +
                  Format("at %.1f Hz ", swing->hz) + Stretch(startS, endS) +
                  " (" + kind +
                  "), moving the tones and the bit rate together, so the bit clock slips bits; "
                  "play the tape on a machine that runs steadily, or use --repair, which follows "
                  "the speed.",
              startS, endS,
              std::string(kind) + Format(" %.1f Hz, ", swing->hz) +
                  Format("%.1f %%", swing->tonePercent)};
}

// Playing the recording at the speed its tones show, measured against
// its own tones; with noise, band-limited first so that the noise does not
// move the reading; with a sender's clock off besides, the bits stretched
// by its error after that and the tones shifted back.
void Correct(const CorrectionBasis& basis, std::vector<RepairCandidate>& candidates) {
  const StepSettings follow{StepKind::kSpeedFollow, basis.LowTone(), basis.HighTone()};
  candidates.push_back({"wavering speed", 0, {follow}});
  candidates.push_back({"wavering speed, noise", 0, {{StepKind::kBandLimit}, follow}});
  const std::optional<double>& bitRate = basis.diagnostics.bitRate;
  const double error = bitRate ? *bitRate / kBitRate - 1.0 : 0.0;
  if (std::fabs(error) >= kClockBesides && std::fabs(error) < kOtherBitRate) {
    const double ratio = 1.0 + error;
    candidates.push_back({"wavering speed, bit clock",
                          0,
                          {follow,
                           {StepKind::kClockCorrection, 100.0 * error},
                           {StepKind::kFrequencyShift, kToneMiddleHz - kToneMiddleHz / ratio}}});
  }
}

}  // namespace

extern const Cause kWowFlutter;
const Cause kWowFlutter{"wow_flutter", Find, Correct, false, true, false};
