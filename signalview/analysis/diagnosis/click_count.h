#pragma once

#include <cstddef>
#include <cstdint>

#include "signalview/analysis/diagnosis/click_detector.h"

// Counts the clicks of the whole recording as the click remover finds them,
// with where the first and the last began.
struct ClickCountState {
  ClickDetector detector;
  float before = 0;       // the two newest samples, not yet judged: the newest
  float x = 0;            // needs the one after it
  std::int64_t next = 0;  // the sample number of the next one given
  std::uint64_t clicks = 0;
  std::int64_t firstClick = -1;
  std::int64_t lastClick = -1;
};

// The samples one by one through the detector's Judge, and the fast form,
// which lets the detector judge runs of usual samples at once.
void CountClicksOneByOne(ClickCountState& state, const std::int32_t* samples, std::size_t count);
void CountClicks(ClickCountState& state, const std::int32_t* samples, std::size_t count);
