#pragma once

#include <vector>

// One correction of a recording, applied block by block to samples at
// 48 000 a second in full-scale units (-1 to 1). A step keeps its own state
// between blocks; it may hold samples back (a filter's delay, a resampler)
// and gives them out with the last block.
class RepairStep {
 public:
  virtual ~RepairStep() = default;

  // Rewrites `block`, which may come out longer or shorter; `last` marks the
  // recording's final block.
  virtual void Process(std::vector<float>& block, bool last) = 0;
};
