#include "demodulator/fast/sign_masks.h"

#include "demodulator/fast/kernels.h"

void SignMasksFromWord(const std::int32_t* values, std::size_t count, std::size_t firstWord,
                       BlockMask& positive, BlockMask& negative) {
  for (std::size_t word = firstWord; word < positive.size(); ++word) {
    positive[word] = 0;
    negative[word] = 0;
  }
  for (std::size_t k = 64 * firstWord; k < count; ++k) {
    positive[k / 64] |= std::uint64_t{values[k] > 0} << (k % 64);
    negative[k / 64] |= std::uint64_t{values[k] < 0} << (k % 64);
  }
}

void SignMasksPortable(const std::int32_t* values, std::size_t count, BlockMask& positive,
                       BlockMask& negative) {
  SignMasksFromWord(values, count, 0, positive, negative);
}

void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative) {
  static SignMasksFunction* const fastest = FastestKernel(kSignMasksKernels);
  fastest(values, count, positive, negative);
}
