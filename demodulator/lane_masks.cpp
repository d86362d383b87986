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

// Sixteen values as sixteen bytes: the saturating packs keep each value's
// sign and whether it is zero.
__m128i SixteenBytes(const std::int32_t* values) {
  return _mm_packs_epi16(_mm_packs_epi32(LoadFour(values), LoadFour(values + 4)),
                         _mm_packs_epi32(LoadFour(values + 8), LoadFour(values + 12)));
}

}  // namespace

void SignMasks(const std::int32_t* values, std::size_t count, BlockMask& positive,
               BlockMask& negative) {
  const std::size_t whole = count / 16 * 16;
  positive = {};
  negative = {};
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t k = 0; k < whole; k += 16) {
    const __m128i bytes = SixteenBytes(values + k);
    positive[k / 64] |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, zero)))
                        << (k % 64);
    negative[k / 64] |= static_cast<std::uint64_t>(_mm_movemask_epi8(bytes)) << (k % 64);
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
