#pragma once

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/source/recording_source.h"

// What the diagnostics need to know of a recording besides its samples:
// the rate, channels and sample format its file states (as SoX describes
// its input), SoX's
// warnings, and, when a recording of several channels mixed to no tones,
// the level of its first channel alone (a second reading by SoX).
RecordingFacts GatherFacts(RecordingSource& source, const RecordingAnalysis& analysis);

// The label from SoX's description of its input file ("Sample Rate    :
// 44100" and so on); empty fields where it says nothing.
RecordingLabel ParseSoxInfo(const std::string& text);
