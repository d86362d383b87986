#pragma once

// The table of causes, in the order their hints are given. Adding a cause:
//  1. write one file in this folder, `<code>.cpp`, that defines
//     `extern const Cause kYourCause{"code", Find, Correct, ...};` (see
//     cause.h): `Find` measures the cause on the Scene and returns its hint
//     (one sentence: what, where, what to do; and a label of a few words),
//     `Correct` adds its repair candidates (nullptr where no correction
//     exists). The cause's thresholds live in its file; a judgment that
//     several causes share is a field of the Scene (scene.cpp).
//  2. declare it in causes.cpp and put it in the table where its hint
//     belongs: facts of the file first, then the faults of the signal,
//     then the warnings, frames_lost last.
//  3. add the file to signalview/CMakeLists.txt.
// Named causes may stop the table (`stopsTable`) or keep frames_lost and
// low_snr from being named (`explainsLoss`, `explainsNoise`). A `fact` is
// named from its measurement alone; any other cause with a correction on
// the recording's own samples is named, where frames were lost, only when
// that correction recovers frames over the lossy stretches (experiment.h).
// Where every frame decoded confidently only a `warning` is named.

#include <vector>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/experiment.h"

const std::vector<const Cause*>& CauseTable();

// The hints for a recording: each cause of the table that finds itself.
// Where frames were lost and `experiment` is given, a cause whose
// correction works on the recording's own samples is named only when that
// correction, tried over the stretches that lose frames, recovers frames
// there (its hint then says so); the facts of the file, and causes without
// such a correction, are named from their measurement.
std::vector<Hint> NameCauses(const RecordingAnalysis& analysis, const RecordingFacts& facts,
                             const Diagnostics& d, const Experiment* experiment = nullptr);

// Every cause's corrections, in the order of the table.
std::vector<RepairCandidate> CauseCorrections(const CorrectionBasis& basis);
