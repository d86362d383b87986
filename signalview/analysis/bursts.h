#pragma once

#include <cstdint>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"

// Whether each block's tones' band carries a signal well above the band's
// noise floor and above the level outside the band.
std::vector<bool> BandBlocks(const RecordingAnalysis& analysis);
// Whether each block holds tones that stand out: steady spans, and the
// band as above.
std::vector<bool> BurstBlocks(const RecordingAnalysis& analysis);
// The band carries a signal, and not one steady carrier, for at least a
// burst's length: data was sent, whatever became of its crossings.
bool DataInBand(const RecordingAnalysis& analysis);

// The stretches of steady tones: runs of burst blocks, across gaps of a
// few blocks, and at least a few dozen bits long.
std::vector<Burst> FindBursts(const RecordingAnalysis& analysis);

// A stretch of a burst that carried data (not one steady carrier) but no
// complete frame: frames were lost there.
struct SampleStretch {
  std::int64_t start;
  std::int64_t end;
};
std::vector<SampleStretch> StretchesWithoutFrames(const RecordingAnalysis& analysis,
                                                  const std::vector<Burst>& bursts);

// Between two complete frames that came much further apart than frames
// usually did, over tones: a frame was lost there.
std::vector<SampleStretch> SkippedFrames(const RecordingAnalysis& analysis);

// The signal dropped out: runs of exact zeros with tones on both sides,
// and silences of any length or sudden gaps that cut a frame short.
struct Dropout {
  SampleStretch stretch;
  bool breaksFrame;  // a frame's last bits were decided in it
};
std::vector<Dropout> Dropouts(const RecordingAnalysis& analysis);
