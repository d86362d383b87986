#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "signalview/analysis/recording_pass.h"

// Tone pair the demodulator is built for, and where its decision flips.
constexpr double kOneToneHz = 1200.0;
constexpr double kZeroToneHz = 1800.0;
constexpr double kBoundaryHz = 1440.0;
// Below this the detector loses frames (tonegen's white noise).
constexpr double kNeededSnrDb = 16.0;

struct Hint {
  std::string code;
  std::string text;  // one sentence
};

struct Diagnostics {
  double durationS = 0;
  std::int64_t samples = 0;
  std::vector<double> tonesHz;  // as the detector sees them, lower first; 0, 1 or 2
  std::optional<double> snrDb;
  double zeroShare = 0;
  double fullScaleShare = 0;
  double risesThroughZeroShare = 0;  // of all rises from negative to positive
  std::uint64_t invertedSyncWords = 0;
  std::vector<Hint> hints;
};

// rawInput: the file was given as raw samples, so its rate is unknown.
Diagnostics Diagnose(const RecordingAnalysis& analysis, bool rawInput);
