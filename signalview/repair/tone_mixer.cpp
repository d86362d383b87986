#include "signalview/repair/tone_mixer.h"

#include <liquid/liquid.h>

#include <cmath>

#include "signalview/analysis/diagnosis/correction.h"

struct ToneMixer::Oscillator {
  nco_crcf nco = nco_crcf_create(LIQUID_VCO);
  ~Oscillator() { nco_crcf_destroy(nco); }
};

ToneMixer::ToneMixer() : oscillator_(new Oscillator) {}
ToneMixer::~ToneMixer() { delete oscillator_; }

void ToneMixer::SetShift(double hz) {
  nco_crcf_set_frequency(oscillator_->nco, static_cast<float>(2.0 * M_PI * hz / kRepairRate));
}

void ToneMixer::Mix(const std::complex<float>* analytic, std::size_t count, float* out) {
  if (count == 0) return;
  moved_.resize(count);
  // liquid takes its input as not const, but only reads it.
  nco_crcf_mix_block_up(oscillator_->nco, const_cast<std::complex<float>*>(analytic), moved_.data(),
                        static_cast<unsigned>(count));
  for (std::size_t k = 0; k < count; ++k) out[k] = moved_[k].real();
}
