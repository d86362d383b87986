#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// Finds clicks sample by sample: a click is a few samples that jump far off
// the smooth course of the tones, in a signal that goes on as before after
// it. A sample's departure from the mean of its two neighbours is set
// against the usual departure, followed over about 10 ms of samples that
// were no click; departures close together are one run, which is settled
// 10 ms after its end. The measurement of clicks and the click remover
// judge alike through it.
class ClickDetector {
 public:
  // Samples [start, end) of a run of departures, with their guard, and
  // whether they were a click.
  struct Run {
    std::int64_t start;
    std::int64_t end;
    bool click;
  };

  // Judges the next sample (the first is sample 0); gives the run that this
  // sample settles, if any. Nearly every sample is usual with no run going
  // on: that path is short and inline, since it runs for every sample of
  // the recording.
  std::optional<Run> Judge(float before, float x, float after) {
    const float departure = std::fabs(x - 0.5f * (before + after));
    const float level = std::fabs(x);
    const bool departs =
        seen_ >= kWarmUp && departure > kThreshold * usual_ && departure >= kShareOfPeak * peak_;
    if (departs || open_ || waiting_ || seen_ < kWarmUp)
      return JudgeFully(departure, level, departs);
    ++next_;
    departed_ = false;
    usual_ += (departure - usual_) * kFollow;
    ++seen_;
    peak_ = std::max(level, peak_ * (1 - kFollow));
    return std::nullopt;
  }

  // Judges values[1], values[2], ... in turn, each between the values on
  // either side of it, as Judge does, for as long as each is usual with no
  // run going on; gives how many it judged (of at most `count`), so that
  // the next one, if any, needs Judge. The usual departure and the peak stay
  // in registers meanwhile, where Judge keeps them in the detector.
  std::size_t JudgeUsual(const float* values, std::size_t count) {
    if (open_ || waiting_ || seen_ < kWarmUp) return 0;
    float usual = usual_;
    float peak = peak_;
    std::size_t judged = 0;
    for (; judged < count; ++judged) {
      const float x = values[judged + 1];
      const float departure = std::fabs(x - 0.5f * (values[judged] + values[judged + 2]));
      if (departure > kThreshold * usual && departure >= kShareOfPeak * peak) break;
      usual += (departure - usual) * kFollow;
      peak = std::max(std::fabs(x), peak * (1 - kFollow));
    }
    if (judged == 0) return 0;
    usual_ = usual;
    peak_ = peak;
    seen_ += static_cast<std::int64_t>(judged);
    next_ += static_cast<std::int64_t>(judged);
    departed_ = false;
    return judged;
  }

  // Whether the sample judged last departed (it and its guard are part of a
  // run not yet settled).
  bool departed() const { return departed_; }
  // The first sample of a run not yet settled, -1 when there is none.
  std::int64_t unsettledFrom() const;
  // What it follows of the signal: the usual departure and the peak.
  float usualDeparture() const { return usual_; }
  float peak() const { return peak_; }

  // The tones below 2.2 kHz depart from their neighbours' mean by at most a
  // twentieth of their peak at 48 kHz and noise by about its deviation; a
  // click of the tones' level departs by about its own peak: 8 times the
  // usual departure is a click in noise down to 10 dB, and Gaussian noise
  // passes it about once in 10^15 samples.
  static constexpr float kThreshold = 8.0f;
  static constexpr float kFollow = 1.0f / 480;
  static constexpr std::int64_t kWarmUp = 480;
  // A click's samples beside the one found belong to it, and departures
  // this close together are one run.
  static constexpr std::int64_t kGuard = 4;
  // Clicks last a millisecond or two; a longer run is a change of level,
  // the usual departure starts again from it.
  static constexpr std::int64_t kLongestClick = 96;
  // A click departs by a tenth of the signal's peak of the last 10 ms or
  // more: the corners of a clipped tone stand out of the smooth flats round
  // them, but by a few hundredths of the peak.
  static constexpr float kShareOfPeak = 0.1f;
  // After a click the signal goes on at the level it had before it, within
  // a factor of 2; where it does not, the run was the start or the end of
  // a burst, or of a dropout.
  static constexpr std::int64_t kSettle = 480;
  static constexpr float kLevelChange = 2.0f;

 private:
  struct OpenRun {
    std::int64_t start;
    std::int64_t lastDeparture;
    float largest;      // departure
    float levelBefore;  // the signal's peak before it
    float levelAfter;   // the largest sample since its end
  };

  Run Settle(const OpenRun& run) const;
  std::optional<Run> JudgeFully(float departure, float level, bool departs);

  float usual_ = 0;
  float peak_ = 0;
  std::int64_t seen_ = 0;
  std::int64_t next_ = 0;  // the sample judged next
  bool departed_ = false;
  std::optional<OpenRun> open_;     // still growing
  std::optional<OpenRun> waiting_;  // ended, waiting for the 10 ms after it
};
