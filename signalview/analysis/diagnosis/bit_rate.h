#pragma once

#include <optional>

#include "signalview/analysis/decision_margin.h"

// The sender's bit rate from the spacing of the changes of decision, over
// every rate the stages can still follow in their decisions (about 300 to
// 2400 bit/s at 48000 samples a second), not only near 1200.
std::optional<double> MeasureBitRate(const DecisionMarginState& decisions);

// Further from 1200 bit/s than this share, the bits are no sender's clock
// error but another bit rate (a clock error of more than 5 % is no
// sender's).
constexpr double kOtherBitRate = 0.1;
// The 10th percentile of the decision margin (|filter level - 300|) from
// which the decisions are clear enough to count another bit rate: 300 for
// clean tones at 600 or 300 bit/s and still at 15 dB, below 100 where a DC
// offset, hum or 2400 bit/s garble the decisions.
constexpr double kClearDecisions = 150.0;
