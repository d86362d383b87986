#include "signalview/analysis/diagnosis/click_count.h"

void CountClicks(ClickCountState& s, const std::int32_t* samples, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const float after = static_cast<float>(samples[k]) / 2147483648.0f;
    // The detector judges sample next - 1, between the two before it and
    // this one; the first sample has nothing before it and is not judged.
    if (s.next >= 2) {
      const std::optional<ClickDetector::Run> run = s.detector.Judge(s.before, s.x, after);
      if (run && run->click) {
        // The detector counts from the second sample.
        const std::int64_t start = run->start + 1;
        ++s.clicks;
        if (s.firstClick < 0) s.firstClick = start;
        s.lastClick = start;
      }
    }
    s.before = s.x;
    s.x = after;
    ++s.next;
  }
}
