#pragma once

#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/repair/repair_candidate.h"
#include "signalview/repair/repair_readings.h"

// The candidate corrections for a recording: those its diagnosis points to,
// with the figures it measured, and cheap blind ones for what a diagnosis
// cannot tell (a wrong rate, a channel that cancels the other, a sender's
// clock). `peak` is the loudest sample of reading 0, in full-scale units.
std::vector<RepairCandidate> BuildCandidates(const Diagnostics& diagnostics, double peak,
                                             const RepairReadings& readings);
