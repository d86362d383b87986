#include <emmintrin.h>

#include "demodulator/fast/kernels.h"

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

}  // namespace

// Sixteen values at a time; each word is gathered in registers and stored
// once.
void SignMasksSse2(const std::int32_t* values, std::size_t count, BlockMask& positive,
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
  SignMasksFromWord(values, count, wholeWords, positive, negative);
}
