#pragma once

#include <vector>

#include "signalview/repair/repair_step.h"

// Plays the recording backwards: a recording made or stored in reverse
// carries its bits in reverse order, which no other correction mends. The
// whole recording is held until its last block.
class ReverseStep : public RepairStep {
 public:
  void Process(std::vector<float>& block, bool last) override;

 private:
  std::vector<float> held_;
};
