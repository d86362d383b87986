#pragma once

// Inside the fast forms, for them and their tests: the kernels of each form
// that has more than one, listed in one table, the portable kernel first and
// then one per instruction set. Every kernel gives exactly what the portable
// one gives; a form runs the last kernel of its table that the processor
// has, and the tests run every one the processor has against the portable
// kernel.

#include <cstddef>
#include <cstdint>

#include "demodulator/fast/block_mask.h"
#include "demodulator/fast/instruction_set.h"
#include "demodulator/stages/low_pass_filter_state.h"

template <typename Function>
struct Kernel {
  const char* name;
  InstructionSet instructionSet;
  Function* run;
};

template <typename Function, std::size_t size>
Function* FastestKernel(const Kernel<Function> (&table)[size]) {
  Function* fastest = table[0].run;
  for (const Kernel<Function>& kernel : table) {
    if (ProcessorHas(kernel.instructionSet)) fastest = kernel.run;
  }
  return fastest;
}

// SignMasks (sign_masks.h).
using SignMasksFunction = void(const std::int32_t* values, std::size_t count, BlockMask& positive,
                               BlockMask& negative);
SignMasksFunction SignMasksPortable;
// The words from `firstWord` on value by value, as the portable kernel does
// them all; the machine kernels leave it the words that are not whole.
void SignMasksFromWord(const std::int32_t* values, std::size_t count, std::size_t firstWord,
                       BlockMask& positive, BlockMask& negative);
#if defined(__x86_64__)
SignMasksFunction SignMasksSse2;
SignMasksFunction SignMasksAvx2;
#endif

inline constexpr Kernel<SignMasksFunction> kSignMasksKernels[] = {
    {"portable", InstructionSet::kPortable, SignMasksPortable},
#if defined(__x86_64__)
    {"sse2", InstructionSet::kSse2, SignMasksSse2},
    {"avx2", InstructionSet::kAvx2, SignMasksAvx2},
#endif
};

// LowPassFilterSlicerBits (low_pass_filter_slicer_bits.h).
using LowPassFilterSlicerFunction = void(LowPassFilterState& state, const BlockMask& input,
                                         std::size_t count, BlockMask& decisions);
LowPassFilterSlicerFunction LowPassFilterSlicerBitsPortable;
#if defined(__x86_64__)
LowPassFilterSlicerFunction LowPassFilterSlicerBitsAvx2;
#endif

inline constexpr Kernel<LowPassFilterSlicerFunction> kLowPassFilterSlicerKernels[] = {
    {"portable", InstructionSet::kPortable, LowPassFilterSlicerBitsPortable},
#if defined(__x86_64__)
    {"avx2", InstructionSet::kAvx2, LowPassFilterSlicerBitsAvx2},
#endif
};
