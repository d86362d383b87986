#pragma once

#include <cstdint>

#include "signalview/analysis/recording_pass.h"

// The stretch of the recording that the detail view shows, in samples.
struct ViewRange {
  std::int64_t start = 0;
  std::int64_t span = 1;
  std::int64_t end() const { return start + span; }
};

constexpr std::int64_t kNarrowestSpan = 64;

// The whole recording.
ViewRange WholeRecording(std::int64_t total);

// Narrower (factor below 1) or wider, keeping `anchor` where it is on screen.
ViewRange Zoom(const ViewRange& view, std::int64_t anchor, double factor, std::int64_t total);

// Moved by `samples`, towards later ones when positive.
ViewRange Pan(const ViewRange& view, std::int64_t samples, std::int64_t total);

// A frame with a little of the signal before and after it.
ViewRange AroundFrame(const Frame& frame, std::int64_t total);

// The frame after or before the middle of the view; -1 when there is none.
int NextFrame(const std::vector<Frame>& frames, const ViewRange& view);
int PreviousFrame(const std::vector<Frame>& frames, const ViewRange& view);
