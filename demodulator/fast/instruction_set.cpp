#include "demodulator/fast/instruction_set.h"

bool ProcessorHas(InstructionSet set) {
  switch (set) {
    case InstructionSet::kPortable:
      return true;
#if defined(__x86_64__)
    case InstructionSet::kSse2:
      return true;
    case InstructionSet::kAvx2: {
      static const bool has = __builtin_cpu_supports("avx2");
      return has;
    }
#endif
    default:
      return false;
  }
}
