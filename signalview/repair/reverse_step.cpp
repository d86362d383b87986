#include "signalview/repair/reverse_step.h"

#include <algorithm>

void ReverseStep::Process(std::vector<float>& block, bool last) {
  held_.insert(held_.end(), block.begin(), block.end());
  block.clear();
  if (!last) return;
  block.assign(held_.rbegin(), held_.rend());
  held_.clear();
  held_.shrink_to_fit();
}
