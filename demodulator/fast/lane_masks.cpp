#include "demodulator/fast/lane_masks.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

std::uint32_t SignBitsPortable(Int16Lanes lanes) {
  std::uint32_t bits = 0;
  for (int r = 0; r < 8; ++r) bits |= static_cast<std::uint32_t>(lanes[r] < 0) << r;
  return bits;
}

void SignMasksPortable(const std::int32_t* values, std::size_t count, BlockMask& positive,
                       BlockMask& negative) {
  positive = {};
  negative = {};
  for (std::size_t k = 0; k < count; ++k) {
    positive[k / 64] |= std::uint64_t{values[k] > 0} << (k % 64);
    negative[k / 64] |= std::uint64_t{values[k] < 0} << (k % 64);
  }
}

#if defined(__SSE2__)

namespace {

__m128i LoadFour(const std::int32_t* values) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
}

// Sixteen values as sixteen bytes: the saturating packs keep each value's
// sign and whether it is zero.
__m128i SixteenBytes(const std::int32_t* values) {
  return _mm_packs_epi16(_mm_packs_epi32(LoadFour(values), LoadFour(values + 4)),
                         _mm_packs_epi32(LoadFour(values + 8), LoadFour(values + 12)));
}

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

// The words past the whole ones, value by value.
void SignMasksOfTheRest(const std::int32_t* values, std::size_t count, std::size_t wholeWords,
                        BlockMask& positive, BlockMask& negative) {
  for (std::size_t word = wholeWords; word < positive.size(); ++word) {
    positive[word] = 0;
    negative[word] = 0;
  }
  for (std::size_t k = 64 * wholeWords; k < count; ++k) {
    positive[k / 64] |= std::uint64_t{values[k] > 0} << (k % 64);
    negative[k / 64] |= std::uint64_t{values[k] < 0} << (k % 64);
  }
}

}  // namespace

bool ProcessorHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Each word is gathered in registers and stored once.
void SignMasksInSixteens(const std::int32_t* values, std::size_t count, BlockMask& positive,
                         BlockMask& negative) {
  const std::size_t wholeWords = count / 64;
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t word = 0; word < wholeWords; ++word) {
    std::uint64_t positiveBits = 0;
    std::uint64_t negativeBits = 0;
    for (unsigned part = 0; part < 4; ++part) {
      const __m128i bytes = SixteenBytes(values + 64 * word + 16 * part);
      positiveBits |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, zero)))
                      << (16 * part);
      negativeBits |= static_cast<std::uint64_t>(_mm_movemask_epi8(bytes)) << (16 * part);
    }
    positive[word] = positiveBits;
    negative[word] = negativeBits;
  }
  SignMasksOfTheRest(values, count, wholeWords, positive, negative);
}

__attribute__((target("avx2"))) void SignMasksInThirtyTwos(const std::int32_t* values,
                                                           std::size_t count, BlockMask& positive,
                                                           BlockMask& negative) {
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
  SignMasksOfTheRest(values, count, wholeWords, positive, negative);
}

void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative) {
  if (ProcessorHasAvx2()) {
    SignMasksInThirtyTwos(values, count, positive, negative);
  } else {
    SignMasksInSixteens(values, count, positive, negative);
  }
}

#else

void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative) {
  SignMasksPortable(values, count, positive, negative);
}

#endif
