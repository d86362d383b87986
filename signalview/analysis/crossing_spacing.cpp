#include "signalview/analysis/crossing_spacing.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::int64_t kSteadyTolerance = 2;
// Changes of sign on neighbouring samples are one crossing: noise about
// zero crosses it again and again where the signal passes it, and the first
// or the last of such changes alone would shorten the spans on both sides.
// (A tone below a third of the rate never changes sign twice so fast.)
constexpr std::int64_t kOneCrossing = 1;

bool Near(std::int64_t a, std::int64_t b) {
  return std::llabs(a - b) <= kSteadyTolerance;
}

// One crossing of the signal at sample `at`.
void CountCrossing(CrossingSpacingState& state, std::int64_t at) {
  const std::int64_t spacing = state.lastMark < 0 ? 0 : at - state.lastMark;
  state.lastMark = at;
  std::int64_t* const spans = state.spans;
  if (spacing == 0 || spacing > static_cast<std::int64_t>(kLongestSpan)) {
    // A pause in the crossings: spans across it say nothing of a tone.
    state.lastSpacing = 0;
    std::fill(spans, spans + 4, 0);
    return;
  }
  const std::int64_t span = state.lastSpacing == 0 ? 0 : state.lastSpacing + spacing;
  state.lastSpacing = spacing;
  const std::int64_t middle = spans[3];
  if (spans[2] != 0 && middle != 0 && span != 0 && Near(middle, spans[2]) && Near(middle, span) &&
      middle <= static_cast<std::int64_t>(kLongestSpan)) {
    state.newSteady.push_back(middle);
    if (middle >= static_cast<std::int64_t>(kShortestSpan)) {
      ++state.steadyCount;
      if (state.shortestSince == 0 || middle < state.shortestSince) state.shortestSince = middle;
      if (middle > state.longestSince) state.longestSince = middle;
    }
  }
  // Steady amid a run of five spans: it holds nothing of a change of tone.
  const std::int64_t centre = spans[1];
  if (spans[0] != 0 && centre != 0 && span != 0 && Near(centre, spans[0]) &&
      Near(centre, spans[2]) && Near(centre, middle) && Near(centre, span) &&
      centre <= static_cast<std::int64_t>(kLongestSpan)) {
    state.newClose.push_back(centre);
  }
  std::copy(spans + 1, spans + 4, spans);
  spans[3] = span;
}

}  // namespace

void CountCrossingSpacings(CrossingSpacingState& state, const std::int32_t* samples,
                           std::size_t count, std::int64_t firstSample) {
  for (std::size_t k = 0; k < count; ++k) {
    // Zero is on the negative side both ways, so that a rise through an
    // exact zero is a crossing like any other.
    const bool positive = samples[k] > 0;
    if (positive == state.positive) continue;
    state.positive = positive;
    const std::int64_t at = firstSample + static_cast<std::int64_t>(k);
    if (state.clusterMarks > 0 && at - state.clusterLast <= kOneCrossing) {
      ++state.clusterMarks;
      state.clusterLast = at;
      continue;
    }
    // An even number of changes is the signal crossing and coming back.
    if (state.clusterMarks % 2 == 1) {
      CountCrossing(state, (state.clusterFirst + state.clusterLast) / 2);
    }
    state.clusterFirst = state.clusterLast = at;
    state.clusterMarks = 1;
  }
}

void CountNewSpans(CrossingSpacingState& state, bool inBurst, bool inner, std::size_t steady,
                   std::size_t close) {
  for (std::size_t k = 0; k < steady; ++k) {
    const std::size_t span = static_cast<std::size_t>(state.newSteady[k]);
    ++state.steadySpans[span];
    if (inBurst) ++state.burstSteadySpans[span];
    if (inner) ++state.innerSteadySpans[span];
  }
  for (std::size_t k = 0; k < close; ++k) {
    const std::size_t span = static_cast<std::size_t>(state.newClose[k]);
    ++state.closeSpans[span];
    if (inBurst) ++state.burstCloseSpans[span];
    if (inner) ++state.innerCloseSpans[span];
  }
  state.newSteady.erase(state.newSteady.begin(),
                        state.newSteady.begin() + static_cast<std::ptrdiff_t>(steady));
  state.newClose.erase(state.newClose.begin(),
                       state.newClose.begin() + static_cast<std::ptrdiff_t>(close));
}
