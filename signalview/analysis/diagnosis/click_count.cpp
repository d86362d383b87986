#include "signalview/analysis/diagnosis/click_count.h"

#include <algorithm>

namespace {

constexpr float kFullScale = 2147483648.0f;

// The detector judges sample next - 1, between the two before it and this
// one; the first sample has nothing before it and is not judged.
void Judge(ClickCountState& s, float before, float x, float after) {
  const std::optional<ClickDetector::Run> run = s.detector.Judge(before, x, after);
  if (run && run->click) {
    // The detector counts from the second sample.
    const std::int64_t start = run->start + 1;
    ++s.clicks;
    if (s.firstClick < 0) s.firstClick = start;
    s.lastClick = start;
  }
}

}  // namespace

void CountClicksOneByOne(ClickCountState& s, const std::int32_t* samples, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const float after = static_cast<float>(samples[k]) / kFullScale;
    if (s.next >= 2) Judge(s, s.before, s.x, after);
    s.before = s.x;
    s.x = after;
    ++s.next;
  }
}

void CountClicks(ClickCountState& s, const std::int32_t* samples, std::size_t count) {
  const std::size_t first = std::min(count, static_cast<std::size_t>(std::max<std::int64_t>(0, 2 - s.next)));
  CountClicksOneByOne(s, samples, first);
  // The two samples not yet judged, then the piece's.
  constexpr std::size_t kPiece = 256;
  float values[kPiece + 2];
  for (std::size_t at = first; at < count; at += kPiece) {
    const std::size_t n = std::min(kPiece, count - at);
    values[0] = s.before;
    values[1] = s.x;
    for (std::size_t k = 0; k < n; ++k) values[k + 2] = static_cast<float>(samples[at + k]) / kFullScale;
    for (std::size_t j = s.detector.JudgeUsual(values, n); j < n;
         j += s.detector.JudgeUsual(values + j, n - j)) {
      Judge(s, values[j], values[j + 1], values[j + 2]);
      ++j;
    }
    s.before = values[n];
    s.x = values[n + 1];
    s.next += static_cast<std::int64_t>(n);
  }
}
