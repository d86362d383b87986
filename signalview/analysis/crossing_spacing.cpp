#include "signalview/analysis/crossing_spacing.h"

#include <cstdlib>

namespace {

constexpr std::int64_t kSteadyTolerance = 2;

bool Near(std::int64_t a, std::int64_t b, std::int64_t tolerance = kSteadyTolerance) {
  return std::llabs(a - b) <= tolerance;
}

}  // namespace

void CountCrossingSpacings(CrossingSpacingState& state, const std::int32_t* marks,
                           std::size_t count, std::int64_t firstSample) {
  for (std::size_t k = 0; k < count; ++k) {
    if (marks[k] == 0) continue;
    const std::int64_t at = firstSample + static_cast<std::int64_t>(k);
    const std::int64_t spacing = state.lastMark < 0 ? 0 : at - state.lastMark;
    state.lastMark = at;
    if (spacing == 0 || spacing > static_cast<std::int64_t>(kLongestSpan)) {
      // A pause in the crossings: spans across it say nothing of a tone.
      state.lastSpacing = 0;
      state.spans[0] = state.spans[1] = 0;
      continue;
    }
    const std::int64_t span = state.lastSpacing == 0 ? 0 : state.lastSpacing + spacing;
    state.lastSpacing = spacing;
    const std::int64_t middle = state.spans[1];
    if (state.spans[0] != 0 && middle != 0 && span != 0 && Near(middle, state.spans[0]) &&
        Near(middle, span) && middle <= static_cast<std::int64_t>(kLongestSpan)) {
      ++state.steadySpans[static_cast<std::size_t>(middle)];
      if (middle >= static_cast<std::int64_t>(kShortestSpan)) {
        ++state.steadyCount;
        if (state.shortestSince == 0 || middle < state.shortestSince) state.shortestSince = middle;
        if (middle > state.longestSince) state.longestSince = middle;
      }
      if (Near(middle, state.spans[0], 1) && Near(middle, span, 1)) {
        ++state.closeSpans[static_cast<std::size_t>(middle)];
      }
    }
    state.spans[0] = middle;
    state.spans[1] = span;
  }
}
