#pragma once

#include <cstdint>

// A source that keeps time with the wall clock (an audio device, plain
// datagrams without sequence numbers) loses samples when it stalls or
// overruns, or when datagrams are lost: they show as samples missing
// against the clock. Buffers on the way deliver late and in bursts (a
// sound server may hand over two seconds at once), so a shortfall counts
// only beyond a tolerance, and only when it outlasts the time that taking
// in a burst needs; samples that come early are taken as they come.
class GapClock {
 public:
  explicit GapClock(double toleranceS) : toleranceS_(toleranceS) {}

  // `count` samples came at `nowS` (seconds on a steady clock); returns
  // how many are missing after them, where the gap is noticed.
  std::int64_t Arrived(double nowS, std::int64_t count);

 private:
  // Far longer than taking in any burst: the stages run some hundred
  // times faster than the samples come.
  static constexpr double kSettleS = 0.25;

  double toleranceS_;
  bool started_ = false;
  double originS_ = 0;          // when the first sample would have come
  std::int64_t delivered_ = 0;  // samples and gaps so far
  double shortSinceS_ = -1;     // since when the shortfall has stood, or -1
};
