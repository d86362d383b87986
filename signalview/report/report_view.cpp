#include "signalview/report/report_view.h"

#include <algorithm>

namespace {

constexpr std::int64_t kStrongestStretch = 4800;  // 0.1 s

// From the start of the first burst through the first frame that begins in
// it (or to the burst's end), as wide as the stages can be traced at most.
ViewRange FirstBurst(const Burst& burst, const RecordingAnalysis& analysis) {
  const std::int64_t margin = 8 * kSamplesPerBit;
  const std::int64_t start = burst.startSample - margin;
  std::int64_t end = burst.endSample + margin;
  for (const Frame& frame : analysis.frames) {
    if (frame.startSample >= burst.startSample && frame.startSample < burst.endSample) {
      end = AroundFrame(frame, analysis.sampleCount).end();
      break;
    }
  }
  const std::int64_t span = std::clamp(end - start, kStrongestStretch, kWidestTracedSpan);
  return Pan(ViewRange{0, span}, start, analysis.sampleCount);
}

}  // namespace

ViewRange ReportDetail(const RecordingAnalysis& analysis, const Diagnostics& diagnostics) {
  if (!diagnostics.bursts.empty()) return FirstBurst(diagnostics.bursts.front(), analysis);
  if (!analysis.frames.empty()) return AroundFrame(analysis.frames.front(), analysis.sampleCount);
  std::size_t strongest = 0;
  std::int64_t widest = -1;
  for (std::size_t b = 0; b < analysis.envelope.size(); ++b) {
    const std::int64_t width =
        static_cast<std::int64_t>(analysis.envelope[b].high) - analysis.envelope[b].low;
    if (width > widest) {
      widest = width;
      strongest = b;
    }
  }
  const std::int64_t middle =
      static_cast<std::int64_t>(strongest * kBlockSamples + kBlockSamples / 2);
  return Pan(ViewRange{0, kStrongestStretch}, middle - kStrongestStretch / 2, analysis.sampleCount);
}

ViewedRecording ReportViewed(ViewedRecording recording) {
  const RecordingAnalysis& analysis = *recording.analysis;
  recording.view = ReportDetail(analysis, *recording.diagnostics);
  recording.chosenFrame = -1;
  const auto first = std::lower_bound(
      analysis.frames.begin(), analysis.frames.end(), recording.view.start,
      [](const Frame& frame, std::int64_t sample) { return frame.startSample < sample; });
  if (first != analysis.frames.end() && first->startSample < recording.view.end())
    recording.chosenFrame = static_cast<int>(first - analysis.frames.begin());
  return recording;
}
