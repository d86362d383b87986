#pragma once

#include <cstdint>

// Finds clicks sample by sample: a click is a few samples that jump far off
// the smooth course of the tones. A sample's departure from the mean of its
// two neighbours is set against the usual departure, followed over about
// 10 ms of samples that were no click. The measurement of clicks and the
// click remover judge alike through it.
class ClickDetector {
 public:
  enum class Verdict {
    kUsual,
    kClick,
    // Departures this long are no click but a change of level, the start
    // of a burst after silence: the samples since the run began were no
    // click after all, and the usual departure starts again from here.
    kNoClick,
  };

  Verdict Judge(float before, float x, float after);

  // The tones below 2.2 kHz depart from their neighbours' mean by at most a
  // twentieth of their peak at 48 kHz and noise by about its deviation; a
  // click of the tones' level departs by about its own peak: 8 times the
  // usual departure is a click in noise down to 10 dB, and Gaussian noise
  // passes it about once in 10^15 samples.
  static constexpr float kThreshold = 8.0f;
  static constexpr float kFollow = 1.0f / 480;
  static constexpr std::int64_t kWarmUp = 480;
  // A click's samples beside the one found belong to it, and departures
  // this close together are one click.
  static constexpr std::int64_t kGuard = 4;
  // Clicks last a millisecond or two.
  static constexpr std::int64_t kLongestClick = 96;

 private:
  float usual_ = 0;
  std::int64_t seen_ = 0;
  std::int64_t sinceDeparture_ = kLongestClick;  // samples since the newest departure
  std::int64_t run_ = 0;                         // samples since the run's first departure
};
