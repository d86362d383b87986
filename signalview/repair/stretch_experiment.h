#pragma once

#include <vector>

#include "signalview/analysis/diagnosis/experiment.h"
#include "signalview/source/sample_file.h"

// Tries corrections on the stretches of a recording's samples (those the
// pass read) through the Demodulator's own stages, as --repair runs them
// on the whole recording; the candidates run side by side, one a core.
class StretchExperiment : public Experiment {
 public:
  explicit StretchExperiment(const SampleFile& samples) : samples_(samples) {}
  std::vector<TrialResult> Run(const std::vector<RepairCandidate>& candidates,
                               const std::vector<SampleStretch>& stretches) const override;

 private:
  const SampleFile& samples_;
};
