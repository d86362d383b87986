#include "lane_masks.h"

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

// Sixteen comparison results (all ones or zero, four to a lane) as sixteen
// bits: the saturating packs keep each result's sign, movemask takes it.
std::uint64_t SixteenBits(__m128i a, __m128i b, __m128i c, __m128i d) {
  const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
  return static_cast<std::uint64_t>(_mm_movemask_epi8(bytes));
}

}  // namespace

void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative) {
  const std::size_t whole = count / 16 * 16;
  positive = {};
  negative = {};
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t k = 0; k < whole; k += 16) {
    const __m128i a = LoadFour(values + k), b = LoadFour(values + k + 4);
    const __m128i c = LoadFour(values + k + 8), d = LoadFour(values + k + 12);
    positive[k / 64] |= SixteenBits(_mm_cmpgt_epi32(a, zero), _mm_cmpgt_epi32(b, zero),
                                    _mm_cmpgt_epi32(c, zero), _mm_cmpgt_epi32(d, zero))
                        << (k % 64);
    negative[k / 64] |= SixteenBits(_mm_cmplt_epi32(a, zero), _mm_cmplt_epi32(b, zero),
                                    _mm_cmplt_epi32(c, zero), _mm_cmplt_epi32(d, zero))
                        << (k % 64);
  }
  for (std::size_t k = whole; k < count; ++k) {
    positive[k / 64] |= std::uint64_t{values[k] > 0} << (k % 64);
    negative[k / 64] |= std::uint64_t{values[k] < 0} << (k % 64);
  }
}

#else

void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative) {
  SignMasksPortable(values, count, positive, negative);
}

#endif
