#pragma once

#include <QPainter>
#include <QRect>

#include "signalview/analysis/spectrogram.h"
#include "signalview/analysis/view_range.h"
#include "signalview/analysis/waterfall.h"

// The spectra of a stretch as colours, 0 Hz at the bottom, 4 kHz at the
// top: dark for the quietest, bright for the loudest 70 dB below the
// loudest bin shown.

// The spectrogram lane of the detail view: its own spectra where a column
// of the plot holds fewer samples than a column of the waterfall, else the
// waterfall's; the frequency axis in the lanes' label column left of `lane`,
// lines at both tones and at the decision's boundary.
void PaintSpectrogramLane(QPainter& painter, const QRect& lane, const ViewRange& view,
                          SampleFile& file, const Waterfall& waterfall);

// The whole recording's waterfall as a strip.
void PaintWaterfallStrip(QPainter& painter, const QRect& strip, const Waterfall& waterfall,
                         std::int64_t sampleCount);

// The frequency at y in a spectrogram lane.
double FrequencyAtY(const QRect& lane, int y);
