#include "signalview/repair/analytic_signal.h"

#include <liquid/liquid.h>

struct AnalyticSignal::Filter {
  firhilbf hilbert = firhilbf_create(kSemiLength, 60.0f);
  ~Filter() { firhilbf_destroy(hilbert); }
};

AnalyticSignal::AnalyticSignal() : filter_(new Filter) {}
AnalyticSignal::~AnalyticSignal() { delete filter_; }

void AnalyticSignal::Transform(const std::vector<float>& block, bool last,
                               std::vector<std::complex<float>>* out) {
  out->clear();
  auto push = [this, out](float x) {
    std::complex<float> y;
    firhilbf_r2c_execute(filter_->hilbert, x, &y);
    if (toDrop_ > 0) {
      --toDrop_;
    } else {
      out->push_back(y);
    }
  };
  for (const float x : block) push(x);
  if (last) {
    for (unsigned k = 0; k < kDelay; ++k) push(0.0f);
  }
}
