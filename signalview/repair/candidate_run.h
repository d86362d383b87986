#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "signalview/repair/repair_candidate.h"

struct FrameCounts {
  std::size_t ended = 0;  // frames that end in END
  std::size_t cut = 0;    // frames the end of the input cut off
  // The eye opening: the 10th percentile of how far the low-pass filter's
  // level lies from the slicing level at the sampling instants inside
  // frames (0 when no frame was seen). A wrong clock or tone shift that
  // still gives frames closes it.
  std::size_t eye = 0;
  // The samples the candidate gives: what its WAV file holds.
  std::uint64_t samples = 0;
  // Of the frames that end in END, those whose every bit was decided well
  // clear of the slicing level (kConfidentMargin).
  std::size_t confident = 0;
};

// Where the samples of a candidate go besides the Demodulator's stages.
using SampleOutput = std::function<bool(const std::int32_t* samples, std::size_t count)>;

// Reads the candidate's reading, applies its steps and passes the samples
// through the Demodulator's own stages in its blocks, exactly as it will
// read the repaired file. `done` counts the samples read, for progress;
// once `stop` is set the run ends early. False when `output` fails or the
// run was stopped.
bool RunCandidate(const RepairCandidate& candidate, const std::vector<RepairReading>& readings,
                  std::atomic<std::int64_t>& done, const std::atomic<bool>& stop,
                  const SampleOutput& output, FrameCounts* frames);

// Gets the share done now and then; false stops the work.
using RepairProgress = std::function<bool(double)>;

// Runs every candidate, as many at a time as the machine has cores;
// `progress` is called from the calling thread. Empty when stopped.
std::vector<FrameCounts> RunCandidates(const std::vector<RepairCandidate>& candidates,
                                       const std::vector<RepairReading>& readings,
                                       const RepairProgress& progress);

// The candidate to choose: confident frames count first, then frames that
// end in END. Among the candidates that do better than `asItIs` and have
// no fewer confident frames, and within a close call of the best (a tenth
// of its frames, at least one), those whose eye is not narrower than the
// widest by more than a tenth (a correction that made garbage which
// happens to end in END): the best, then the one with fewer steps, then
// the one listed first. None when no candidate does better.
std::optional<std::size_t> ChooseCandidate(const std::vector<RepairCandidate>& candidates,
                                           const std::vector<FrameCounts>& frames,
                                           const FrameCounts& asItIs);
