#pragma once

#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"

// The hints for a recording whose figures `d` holds, in the order of the
// table in the README: one per cause, none for what another one explains,
// and for a recording that lost no frame only the warnings of a fault that
// puts frames at risk.
std::vector<Hint> MakeHints(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                            const Diagnostics& d);
