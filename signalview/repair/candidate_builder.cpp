#include "signalview/repair/candidate_builder.h"

#include "signalview/analysis/diagnosis/causes.h"

std::vector<RepairCandidate> BuildCandidates(const Diagnostics& diagnostics, double peak,
                                             const RepairReadings& readings) {
  CorrectionBasis basis{diagnostics, peak, readings.statedRate(), readings.native(), {}};
  for (const std::size_t reading : readings.alternatives()) {
    const RepairReading& alternative = readings.readings()[reading];
    // A raw file's readings are its other sample formats; a converted
    // file's, its channels.
    basis.alternatives.push_back({reading, alternative.fault, readings.channels()});
  }
  return CauseCorrections(basis);
}
