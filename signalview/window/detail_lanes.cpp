#include "signalview/window/detail_lanes.h"

#include <algorithm>

namespace {

const char* const kLaneNames[kLaneCount] = {
    "samples", "spectrogram", "zero crossings", "stretched", "gate",
    "filter level", "slicer", "bit clock", "frames"};
const int kLaneWeights[kLaneCount] = {6, 5, 2, 2, 2, 6, 2, 3, 3};

}  // namespace

const char* LaneName(Lane lane) { return kLaneNames[static_cast<int>(lane)]; }

QRect DetailPlotArea(const QRect& area) {
  return area.adjusted(kLaneLabelWidth, kTimeAxisHeight, -4, 0);
}

QRect LaneRect(const QRect& plot, Lane lane) {
  int total = 0;
  for (const int weight : kLaneWeights) total += weight;
  int above = 0;
  for (int k = 0; k < static_cast<int>(lane); ++k) above += kLaneWeights[k];
  const int top = plot.top() + plot.height() * above / total;
  const int bottom =
      plot.top() + plot.height() * (above + kLaneWeights[static_cast<int>(lane)]) / total;
  return QRect(plot.left(), top, plot.width(), bottom - top).adjusted(0, 2, 0, -2);
}

bool LaneAt(const QRect& plot, int y, Lane* lane) {
  for (int k = 0; k < kLaneCount; ++k) {
    const QRect rect = LaneRect(plot, static_cast<Lane>(k));
    if (y >= rect.top() - 2 && y <= rect.bottom() + 2) {
      *lane = static_cast<Lane>(k);
      return true;
    }
  }
  return false;
}

double XOf(const QRect& plot, const ViewRange& view, double sample) {
  return plot.left() +
         (sample - static_cast<double>(view.start)) * plot.width() / static_cast<double>(view.span);
}

std::int64_t SampleAtX(const QRect& plot, const ViewRange& view, int x) {
  return view.start + view.span * (x - plot.left()) / std::max(1, plot.width());
}
