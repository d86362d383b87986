#include "signalview/repair/tone_mixer.h"

#include <liquid/liquid.h>

#include <cmath>

#include "signalview/repair/repair_rate.h"

struct ToneMixer::Oscillator {
  nco_crcf nco = nco_crcf_create(LIQUID_VCO);
  ~Oscillator() { nco_crcf_destroy(nco); }
};

ToneMixer::ToneMixer() : oscillator_(new Oscillator) {}
ToneMixer::~ToneMixer() { delete oscillator_; }

void ToneMixer::SetShift(double hz) {
  nco_crcf_set_frequency(oscillator_->nco, static_cast<float>(2.0 * M_PI * hz / kRepairRate));
}

float ToneMixer::Mix(std::complex<float> analytic) {
  std::complex<float> moved;
  nco_crcf_mix_up(oscillator_->nco, analytic, &moved);
  nco_crcf_step(oscillator_->nco);
  return moved.real();
}
