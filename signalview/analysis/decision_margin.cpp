#include "signalview/analysis/decision_margin.h"

#include <algorithm>
#include <cstdlib>

#include "demodulator/stages/low_pass_filter.h"

void MeasureDecisions(DecisionMarginState& state, const StageTrace& trace) {
  for (const TracedBit& bit : trace.bits) {
    const std::int32_t level =
        trace.levels[static_cast<std::size_t>(bit.sample - trace.firstSample)];
    const std::size_t margin = static_cast<std::size_t>(std::abs(level - kSlicingLevel));
    ++state.margins[std::min(margin, kLargestMargin)];
  }
  // Between two changes the same way, so that the level's rise and fall
  // through 300, which take different times, do not count.
  std::size_t lastChange[2] = {0, 0};
  bool changed[2] = {false, false};
  for (std::size_t k = 1; k < trace.decisions.size(); ++k) {
    if (trace.decisions[k] == trace.decisions[k - 1]) continue;
    const std::size_t way = trace.decisions[k];
    if (changed[way] && k - lastChange[way] <= kLongestChange) {
      ++state.changeSpacings[k - lastChange[way]];
    }
    lastChange[way] = k;
    changed[way] = true;
  }
}
