#include "demodulator/stages/slicer.h"

void Slicer(std::int32_t* levels, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    levels[k] = levels[k] < kSlicingLevel;
  }
}
