#include "signalview/analysis/diagnosis/click_count.h"

namespace {

// A click counts once it has ended: departures further apart than the
// detector's guard twice over belong to separate clicks.
void EndClick(ClickCountState& s) {
  ++s.clicks;
  if (s.firstClick < 0) s.firstClick = s.runStart;
  s.lastClick = s.runStart;
  s.runStart = -1;
}

}  // namespace

void CountClicks(ClickCountState& s, const std::int32_t* samples, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const float after = static_cast<float>(samples[k]) / 2147483648.0f;
    const std::int64_t at = s.next - 1;  // the sample judged now
    if (at >= 1) {
      if (s.runStart >= 0 && at - s.lastDeparture > 2 * ClickDetector::kGuard) EndClick(s);
      switch (s.detector.Judge(s.before, s.x, after)) {
        case ClickDetector::Verdict::kUsual:
          break;
        case ClickDetector::Verdict::kClick:
          if (s.runStart < 0) s.runStart = at;
          s.lastDeparture = at;
          break;
        case ClickDetector::Verdict::kNoClick:
          s.runStart = -1;
          break;
      }
    }
    s.before = s.x;
    s.x = after;
    ++s.next;
  }
}
