#pragma once

#include "signalview/analysis/short_fft.h"
#include "signalview/analysis/view_range.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/drawing/canvas.h"

// The spectra of a stretch as colours, 0 Hz at the bottom, 4 kHz at the
// top: dark for the quietest, bright for the loudest 70 dB below the
// loudest bin shown.

// The spectra of `view` across `rect`: spectra of their own where a pixel
// column holds no more samples than a column of the waterfall, else the
// waterfall's.
void PaintSpectra(drawing::Canvas& canvas, const drawing::PixelRect& rect, const ViewRange& view, SampleFile& file,
                  const Waterfall& waterfall);

// The same as the detail view's lane, with the frequency axis in the lanes'
// label column left of `lane` and lines at both tones and at the
// decision's boundary.
void PaintSpectrogramLane(drawing::Canvas& canvas, const drawing::PixelRect& lane,
                          const ViewRange& view, SampleFile& file, const Waterfall& waterfall);

// The frequency at y in a spectrogram lane.
double FrequencyAtY(const drawing::PixelRect& lane, int y);

// The overview's waterfall scale: the tone lines and the boundary across
// `rect`, ticks at every kHz at its left edge and their figures in
// `labels`, the label column beside it.
void DrawWaterfallScale(drawing::Canvas& canvas, const drawing::PixelRect& rect,
                        const drawing::PixelRect& labels);
