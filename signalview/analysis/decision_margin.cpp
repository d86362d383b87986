#include "signalview/analysis/decision_margin.h"

#include <algorithm>
#include <cstdlib>

#include "demodulator/stages/low_pass_filter.h"

namespace {

constexpr std::size_t kHeldAfterChange = 20;  // samples: half a bit

}  // namespace

void MeasureDecisions(DecisionMarginState& state, const StageTrace& trace) {
  for (const TracedBit& bit : trace.bits) {
    const std::int32_t level =
        trace.levels[static_cast<std::size_t>(bit.sample - trace.firstSample)];
    const std::size_t margin = static_cast<std::size_t>(std::abs(level - kSlicingLevel));
    ++state.margins[std::min(margin, kLargestMargin)];
  }
  // Between two changes the same way, so that the level's rise and fall
  // through 300, which take different times, do not count; a change counts
  // only when the decision then holds for a while (noise flips it briefly).
  std::size_t lastChange[2] = {0, 0};
  bool changed[2] = {false, false};
  const std::vector<std::uint8_t>& decisions = trace.decisions;
  if (decisions.empty()) return;
  std::uint8_t held = decisions[0];
  for (std::size_t k = 1; k < decisions.size(); ++k) {
    if (decisions[k] == held) continue;
    const std::size_t until = std::min(decisions.size(), k + kHeldAfterChange);
    if (std::any_of(decisions.begin() + static_cast<std::ptrdiff_t>(k),
                    decisions.begin() + static_cast<std::ptrdiff_t>(until),
                    [held](std::uint8_t d) { return d == held; })) {
      continue;
    }
    held = decisions[k];
    const std::size_t way = held;
    if (changed[way] && k - lastChange[way] <= kLongestChange) {
      ++state.changeSpacings[k - lastChange[way]];
    }
    lastChange[way] = k;
    changed[way] = true;
  }
}
