#include "signalview/analysis/spectrum.h"

#include <kiss_fftr.h>

#include <new>
#include <vector>

struct PowerSpectrum::Transform {
  kiss_fftr_cfg config;
  std::vector<kiss_fft_cpx> bins;
};

PowerSpectrum::PowerSpectrum(std::size_t length)
    : length_(length),
      transform_(new Transform{kiss_fftr_alloc(static_cast<int>(length), 0, nullptr, nullptr),
                               std::vector<kiss_fft_cpx>(length / 2 + 1)}) {
  if (transform_->config == nullptr) throw std::bad_alloc();
}

PowerSpectrum::~PowerSpectrum() { kiss_fftr_free(transform_->config); }

void PowerSpectrum::Compute(const float* samples, float* power) {
  kiss_fftr(transform_->config, samples, transform_->bins.data());
  for (std::size_t k = 0; k < transform_->bins.size(); ++k) {
    const kiss_fft_cpx& bin = transform_->bins[k];
    power[k] = bin.r * bin.r + bin.i * bin.i;
  }
}
