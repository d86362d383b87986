#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/repair/candidate_run.h"
#include "signalview/repair/repair_candidate.h"
#include "signalview/repair/repair_readings.h"

// What the search for a repair found: every candidate with its frames, the
// recording as it is, and the candidate chosen, if one does better.
struct RepairFindings {
  FrameCounts asItIs;
  std::vector<RepairCandidate> candidates;
  std::vector<FrameCounts> frames;
  std::optional<std::size_t> chosen;
};

// What the search takes from the pass over the recording as it is.
struct RepairBasis {
  FrameCounts asItIs;
  double peak = 0;  // the loudest sample, in full-scale units
};
RepairBasis BasisOf(const RecordingAnalysis& analysis);

// The candidates for the diagnosis, not yet run.
RepairFindings PlanRepair(const RepairBasis& basis, const Diagnostics& diagnostics,
                          const RepairReadings& readings);

// Runs every candidate of the plan and chooses; `progress` gets the share
// done and may stop the search, which then finds nothing.
void RunRepair(RepairFindings& plan, const RepairReadings& readings,
               const RepairProgress& progress);

// Writes the chosen candidate to `target` as a WAV file in the safe form;
// false with the reason when it cannot. Its frames are checked again on the
// way and must be those of the search.
bool WriteRepair(const RepairFindings& findings, const RepairReadings& readings,
                 const std::string& target, const std::string& recording, std::string* message);

// The table of candidates for the user, with what it measures; a plan not
// yet run shows its candidates without frames.
std::string RepairTable(const RepairFindings& findings, const RepairReadings& readings);
