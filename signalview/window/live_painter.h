#pragma once

#include <cstdint>

#include "signalview/drawing/canvas.h"
#include "signalview/listen/live_view.h"

// The live window's lanes, drawn on the canvas by either form of it.

// The overview's picture of the last `span` samples of the ring, with the
// input that never came across the envelope. With `withSamples` (only for
// a span within the last minute) the spectra come from the samples
// themselves, finer than the waterfall's columns.
void PaintLiveRing(drawing::Canvas& canvas, const drawing::PixelRect& area, const LiveView& view,
                   std::int64_t span, bool withSamples);
// The lanes of the last minutes: within its first minute the ring is
// narrower than the waterfall's columns can draw, so it draws the samples.
void PaintLiveMinutes(drawing::Canvas& canvas, const drawing::PixelRect& area,
                      const LiveView& view);

// The level meter: the mean level as a bar, the peak as a mark (red above
// the range that decodes best), that range as its ground, in dB of full
// scale from kLiveMeterFloorDb.
constexpr double kLiveMeterFloorDb = -60.0;
void PaintLevelMeter(drawing::Canvas& canvas, const drawing::PixelRect& area,
                     const LiveView::Level& level);
