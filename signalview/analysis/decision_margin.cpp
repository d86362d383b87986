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
  const std::vector<std::uint8_t>& decisions = trace.decisions;
  if (decisions.empty()) return;
  std::size_t k = 0;
  if (trace.firstSample != state.nextSample) {
    state.held = decisions[0];
    state.lastChange[0] = state.lastChange[1] = -1;
    k = 1;
  }
  for (; k < decisions.size(); ++k) {
    if (decisions[k] == state.held) continue;
    const std::size_t until = std::min(decisions.size(), k + kHeldAfterChange);
    const std::uint8_t before = state.held;
    if (std::any_of(decisions.begin() + static_cast<std::ptrdiff_t>(k),
                    decisions.begin() + static_cast<std::ptrdiff_t>(until),
                    [before](std::uint8_t d) { return d == before; })) {
      continue;
    }
    state.held = decisions[k];
    const std::int64_t at = trace.firstSample + static_cast<std::int64_t>(k);
    std::int64_t& last = state.lastChange[state.held];
    if (last >= 0 && at - last <= static_cast<std::int64_t>(kLongestChange)) {
      ++state.changeSpacings[static_cast<std::size_t>(at - last)];
    }
    last = at;
  }
  state.nextSample = trace.firstSample + static_cast<std::int64_t>(decisions.size());
}
