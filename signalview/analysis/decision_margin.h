#pragma once

#include <array>
#include <cstdint>

#include "signalview/analysis/stage_trace.h"

// How the decisions went in traced stretches that hold tones: how far the
// filter level lay from the slicing level 300 at each sampling instant
// (the margin that noise has to overcome), and how far apart the changes of
// decision the same way came (whole bit periods, from which the sender's bit
// rate follows).
constexpr std::size_t kLargestMargin = 1200;
constexpr std::size_t kLongestChange = 400;

struct DecisionMarginState {
  std::array<std::uint64_t, kLargestMargin + 1> margins{};
  std::array<std::uint64_t, kLongestChange + 1> changeSpacings{};
  // Where the changes stand at the end of the newest stretch, so that the
  // next one, if it follows on, continues them.
  std::int64_t nextSample = -1;
  std::uint8_t held = 0;
  std::int64_t lastChange[2] = {-1, -1};  // sample of the newest change each way
};

void MeasureDecisions(DecisionMarginState& state, const StageTrace& trace);
