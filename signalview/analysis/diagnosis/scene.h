#pragma once

#include "signalview/analysis/diagnosis/cause.h"

Scene MakeScene(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                const Diagnostics& d);
