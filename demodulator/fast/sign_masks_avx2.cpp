#include <immintrin.h>

#include "demodulator/fast/kernels.h"

namespace {

// Thirty-two values as thirty-two bytes in order. The packs work within
// each 128-bit half, which leaves the groups of four values in the order
// 0 2 4 6 1 3 5 7; the permutation puts them back.
__attribute__((target("avx2"))) __m256i ThirtyTwoBytes(const std::int32_t* values) {
  const __m256i* const at = reinterpret_cast<const __m256i*>(values);
  const __m256i packed = _mm256_packs_epi16(
      _mm256_packs_epi32(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)),
      _mm256_packs_epi32(_mm256_loadu_si256(at + 2), _mm256_loadu_si256(at + 3)));
  return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

}  // namespace

// Thirty-two values at a time; each word is gathered in registers and
// stored once.
__attribute__((target("avx2"))) void SignMasksAvx2(const std::int32_t* values, std::size_t count,
                                                   BlockMask& positive, BlockMask& negative) {
  const std::size_t wholeWords = count / 64;
  const __m256i zero = _mm256_setzero_si256();
  for (std::size_t word = 0; word < wholeWords; ++word) {
    std::uint64_t positiveBits = 0;
    std::uint64_t negativeBits = 0;
    for (unsigned part = 0; part < 2; ++part) {
      const __m256i bytes = ThirtyTwoBytes(values + 64 * word + 32 * part);
      const auto positiveHalf =
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, zero)));
      const auto negativeHalf = static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
      positiveBits |= std::uint64_t{positiveHalf} << (32 * part);
      negativeBits |= std::uint64_t{negativeHalf} << (32 * part);
    }
    positive[word] = positiveBits;
    negative[word] = negativeBits;
  }
  SignMasksFromWord(values, count, wholeWords, positive, negative);
}
