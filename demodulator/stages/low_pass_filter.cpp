#include "demodulator/stages/low_pass_filter.h"

// The taps as published, rounded to 13 significant digits: these decimal
// values, not the window formula they came from, define the filter.
const double kFilterCoefficients[kFilterTaps] = {
    -1.782775148275e-07, -2.151483522352e-07, -1.847647096505e-07, 3.904457635965e-07,
    2.121874012957e-06,  5.773215213329e-06,  1.224455275489e-05,  2.250438638047e-05,
    3.7456009002e-05,    5.773162805663e-05,  8.341735256505e-05,  0.0001137240867315,
    0.0001466325699085,  0.0001785539955711,  0.0002040592300857,  0.0002157378404693,
    0.0002042511116638,  0.0001586393693122,  6.693204990565e-05,  -8.291140913536e-05,
    -0.0003017302436272, -0.0005975960961602, -0.0009740265824144, -0.001428093466794,
    -0.001948576786024,  -0.002514344849432,  -0.003093156225225,  -0.003641079765366,
    -0.004102709729418,  -0.004412314030879,  -0.004495995367839,  -0.004274870425068,
    -0.003669186400479,  -0.002603203529121,  -0.001010585021851,  0.001160039562665,
    0.003939726755828,   0.007334504636791,   0.0113217039759,     0.01584770808782,
    0.02082742018381,    0.02614564196258,    0.03166042821857,    0.037208338936,
    0.04261136412868,    0.04768515992696,    0.0522481192141,     0.0561307171914,
    0.0591845298625,     0.06129032651237,    0.06236468688056,    0.06236468688056,
    0.06129032651237,    0.0591845298625,     0.0561307171914,     0.0522481192141,
    0.04768515992696,    0.04261136412868,    0.037208338936,      0.03166042821857,
    0.02614564196258,    0.02082742018381,    0.01584770808782,    0.0113217039759,
    0.007334504636791,   0.003939726755828,   0.001160039562665,   -0.001010585021851,
    -0.002603203529121,  -0.003669186400479,  -0.004274870425068,  -0.004495995367839,
    -0.004412314030879,  -0.004102709729418,  -0.003641079765366,  -0.003093156225225,
    -0.002514344849432,  -0.001948576786024,  -0.001428093466794,  -0.0009740265824144,
    -0.0005975960961602, -0.0003017302436272, -8.291140913536e-05, 6.693204990565e-05,
    0.0001586393693122,  0.0002042511116638,  0.0002157378404693,  0.0002040592300857,
    0.0001785539955711,  0.0001466325699085,  0.0001137240867315,  8.341735256505e-05,
    5.773162805663e-05,  3.7456009002e-05,    2.250438638047e-05,  1.224455275489e-05,
    5.773215213329e-06,  2.121874012957e-06,  3.904457635965e-07,  -1.847647096505e-07,
    -2.151483522352e-07, -1.782775148275e-07,
};

namespace {

// Gate output keeps the level within -80 to 1102; other inputs, which only
// tests give, saturate instead of leaving the 32-bit range.
std::int32_t TruncateToLevel(double scaled) {
  if (!(scaled < 2147483648.0)) return INT32_MAX;
  if (!(scaled > -2147483649.0)) return INT32_MIN;
  return static_cast<std::int32_t>(scaled);
}

}  // namespace

void LowPassFilter(LowPassFilterState& state, const std::int32_t* input, std::int32_t* output,
                   std::size_t count) {
  BringRingUpToDate(state);
  std::uint32_t writeIndex = state.writeIndex;
  for (std::size_t k = 0; k < count; ++k) {
    --writeIndex;
    state.history[writeIndex & (kFilterRingSize - 1)] = static_cast<double>(input[k]);
    // One tap at a time in this order; the build forbids contracting the
    // multiply and the add, so every step rounds exactly as written.
    double sum = 0.0;
    for (std::uint32_t j = 0; j < kFilterTaps; ++j) {
      sum += kFilterCoefficients[j] * state.history[(writeIndex + j) & (kFilterRingSize - 1)];
    }
    output[k] = TruncateToLevel(sum * kFilterScale);
  }
  state.writeIndex = writeIndex;
  TakeBitsFromRing(state);
}

void Slicer(std::int32_t* levels, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    levels[k] = levels[k] < kSlicingLevel;
  }
}
