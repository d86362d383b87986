#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "signalview/analysis/crossing_spacing.h"

// Steady spans counted by length.
using SpanCounts = std::array<std::uint64_t, kLongestSpan + 1>;

// The tones found in one stretch of the recording; 0 where none was.
struct ToneReading {
  double timeS;  // the stretch's middle
  double lowHz;
  double highHz;
};

// The one or two tones (Hz at 48 kHz, lower first) whose periods the steady
// spans cluster around; none when the spans show no steady tone.
std::vector<double> FindTones(const SpanCounts& steady, const SpanCounts& close);

// The recording's tones: from all its steady spans, or from a narrower
// count (its bursts', then those well inside them) where the wider one is
// pulled by the spans of hiss or dither between and at the edges of bursts.
std::vector<double> FindRecordingTones(const CrossingSpacingState& spacing);
