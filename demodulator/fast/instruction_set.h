#pragma once

// The instruction sets that the fast forms have kernels for. The portable
// kernels are plain C++ and run on every processor; on x86-64 every
// processor has SSE2, only some have AVX2, which is looked for at run time,
// so that the default build needs no instruction set beyond the baseline.
enum class InstructionSet { kPortable, kSse2, kAvx2 };

// Whether this processor runs the kernels written for `set`.
bool ProcessorHas(InstructionSet set);
