#include "signalview/analysis/view_range.h"

#include <algorithm>
#include <cmath>

namespace {

ViewRange Clamp(ViewRange view, std::int64_t total) {
  const std::int64_t longest = std::max<std::int64_t>(total, kNarrowestSpan);
  view.span = std::clamp(view.span, kNarrowestSpan, longest);
  view.start =
      std::clamp<std::int64_t>(view.start, 0, std::max<std::int64_t>(0, total - view.span));
  return view;
}

std::int64_t Middle(const ViewRange& view) { return view.start + view.span / 2; }

}  // namespace

ViewRange WholeRecording(std::int64_t total) { return Clamp(ViewRange{0, total}, total); }

ViewRange Zoom(const ViewRange& view, std::int64_t anchor, double factor, std::int64_t total) {
  const double span = std::round(static_cast<double>(view.span) * factor);
  const double share = static_cast<double>(anchor - view.start) / static_cast<double>(view.span);
  ViewRange zoomed;
  zoomed.span = Clamp(ViewRange{0, static_cast<std::int64_t>(span)}, total).span;
  zoomed.start =
      anchor - static_cast<std::int64_t>(std::round(share * static_cast<double>(zoomed.span)));
  return Clamp(zoomed, total);
}

ViewRange Pan(const ViewRange& view, std::int64_t samples, std::int64_t total) {
  return Clamp(ViewRange{view.start + samples, view.span}, total);
}

ViewRange AroundFrame(const Frame& frame, std::int64_t total) {
  // The sync word and every byte, and a few bits on either side.
  const std::int64_t length =
      (static_cast<std::int64_t>(frame.bytes.size()) * 8 + 8) * kSamplesPerBit;
  const std::int64_t margin = std::max<std::int64_t>(length / 8, 8 * kSamplesPerBit);
  return Clamp(ViewRange{frame.startSample - margin, length + 2 * margin}, total);
}

int NextFrame(const std::vector<Frame>& frames, const ViewRange& view) {
  const std::int64_t middle = Middle(view);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    if (Middle(AroundFrame(frames[k], INT64_MAX)) > middle) return static_cast<int>(k);
  }
  return -1;
}

int PreviousFrame(const std::vector<Frame>& frames, const ViewRange& view) {
  const std::int64_t middle = Middle(view);
  for (std::size_t k = frames.size(); k-- > 0;) {
    if (Middle(AroundFrame(frames[k], INT64_MAX)) < middle) return static_cast<int>(k);
  }
  return -1;
}
