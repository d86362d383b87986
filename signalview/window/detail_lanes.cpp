#include "signalview/window/detail_lanes.h"

#include <algorithm>

namespace {

const char* const kLaneNames[kLaneCount] = {
    "samples", "spectrogram", "zero crossings", "stretched", "gate",
    "filter level", "slicer", "bit clock", "frames"};
const char* const kLaneExplanations[kLaneCount] = {
    "samples: the recording at 48000 a second, as a fraction of full scale",
    "spectrogram: the level of each frequency over time, 0 to 4 kHz; dashed lines at the tones "
    "1200 and 1800 Hz, the solid one at the 1440 Hz boundary between them",
    "zero crossings: a mark at each sample where the signal changes sign; where they lie "
    "closer than the pixels, a bar as high as their density",
    "stretched: each crossing held for 15 samples, so that crossings at most 15 samples apart "
    "(1800 Hz) merge into one unbroken 1",
    "gate: 0 where the stretched marks are 1 now, 6 and 13 samples ago, else 1: mostly 0 "
    "for 1800 Hz, 1 on three samples in four for 1200 Hz, 1 in silence",
    "filter level: the low-pass filter's output; above the dashed slicing level 300 the slicer "
    "decides 1, below it 0",
    "slicer: the decision, 1 or 0, sample by sample",
    "bit clock: a tick at each sampling instant with the bit taken there; where the ticks lie "
    "closer than the pixels, a bar as high as the share of 1 bits taken there",
    "frames: the sync words, every byte in hex, and END where six 1 bits end the frame"};
const int kLaneWeights[kLaneCount] = {6, 5, 2, 2, 2, 6, 2, 3, 3};

}  // namespace

const char* LaneName(Lane lane) { return kLaneNames[static_cast<int>(lane)]; }

const char* LaneExplanation(Lane lane) { return kLaneExplanations[static_cast<int>(lane)]; }

drawing::PixelRect DetailPlotArea(const drawing::PixelRect& area) {
  return area.adjusted(kLaneLabelWidth, kTimeAxisHeight, -4, 0);
}

drawing::PixelRect LaneRect(const drawing::PixelRect& plot, Lane lane) {
  int total = 0;
  for (const int weight : kLaneWeights) total += weight;
  int above = 0;
  for (int k = 0; k < static_cast<int>(lane); ++k) above += kLaneWeights[k];
  const int top = plot.top + plot.height * above / total;
  const int bottom =
      plot.top + plot.height * (above + kLaneWeights[static_cast<int>(lane)]) / total;
  return drawing::PixelRect{plot.left, top, plot.width, bottom - top}.adjusted(0, 2, 0, -2);
}

bool LaneAt(const drawing::PixelRect& plot, int y, Lane* lane) {
  for (int k = 0; k < kLaneCount; ++k) {
    const drawing::PixelRect rect = LaneRect(plot, static_cast<Lane>(k));
    if (y >= rect.top - 2 && y <= rect.bottom() + 2) {
      *lane = static_cast<Lane>(k);
      return true;
    }
  }
  return false;
}

double XOf(const drawing::PixelRect& plot, const ViewRange& view, double sample) {
  return plot.left +
         (sample - static_cast<double>(view.start)) * plot.width / static_cast<double>(view.span);
}

std::int64_t SampleAtX(const drawing::PixelRect& plot, const ViewRange& view, int x) {
  return view.start + view.span * (x - plot.left) / std::max(1, plot.width);
}
