#pragma once

#include <optional>

#include "signalview/analysis/decision_margin.h"

// The sender's bit rate from the spacing of the changes of decision, over
// every rate the stages can still follow in their decisions (about 300 to
// 2400 bit/s at 48000 samples a second), not only near 1200.
std::optional<double> MeasureBitRate(const DecisionMarginState& decisions);
