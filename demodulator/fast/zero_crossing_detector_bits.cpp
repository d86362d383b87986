#include "demodulator/fast/zero_crossing_detector_bits.h"

#include "demodulator/fast/sign_masks.h"

void ZeroCrossingDetectorBits(ZeroCrossingState& state, const std::int32_t* samples,
                              std::size_t count, BlockMask& marks) {
  if (count == 0) {
    marks = {};
    return;
  }
  BlockMask positive;
  BlockMask negative;
  SignMasks(samples, count, positive, negative);
  // The sample before the block stands at bit 63 of the word before word 0.
  std::uint64_t positiveBefore = std::uint64_t{state.previousSample > 0} << 63;
  std::uint64_t negativeBefore = std::uint64_t{state.previousSample < 0} << 63;
  for (std::size_t word = 0; word < marks.size(); ++word) {
    const std::uint64_t wasPositive = ShiftLater(positive[word], positiveBefore, 1);
    const std::uint64_t wasNegative = ShiftLater(negative[word], negativeBefore, 1);
    // A fall to zero or below after a positive sample; a rise above zero
    // after a negative one.
    marks[word] = (wasPositive & ~positive[word]) | (wasNegative & positive[word]);
    positiveBefore = positive[word];
    negativeBefore = negative[word];
  }
  ClearFrom(marks, count);
  state.previousSample = samples[count - 1];
}
