#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "signalview/analysis/recording_pass.h"
#include "signalview/source/sample_file.h"
#include "signalview/analysis/stage_trace.h"

// Wider stretches than this are drawn from the overview's envelope: tracing
// every stage for them would take longer than a repaint may.
constexpr std::int64_t kWidestTracedSpan = 8 * static_cast<std::int64_t>(kCheckpointSamples);

// The detail view's stage values, traced again from the checkpoints one
// checkpoint's stretch at a time and kept for the few stretches seen last,
// so that memory stays bounded whatever the recording's length.
class DetailCache {
 public:
  DetailCache(SampleFile& file, const RecordingAnalysis& analysis)
      : file_(file), analysis_(analysis) {}

  // The trace of checkpoint `index`'s stretch.
  const StageTrace& Stretch(std::size_t index);

  // Traces the stretches from `first` to `end` that are not kept yet, each
  // on a thread of its own: a jump to another place then costs about one
  // stretch's time, not one for each.
  void Prepare(std::size_t first, std::size_t end);

  // The indices of the stretches that cover samples first to end.
  std::pair<std::size_t, std::size_t> StretchesCovering(std::int64_t first, std::int64_t end) const;

  static constexpr std::size_t kKept = 24;

 private:
  bool Kept(std::size_t index) const;
  std::vector<std::int32_t> SamplesOf(std::size_t index);
  void Keep(std::size_t index, std::unique_ptr<StageTrace> trace);

  SampleFile& file_;
  const RecordingAnalysis& analysis_;
  std::list<std::pair<std::size_t, std::unique_ptr<StageTrace>>> kept_;  // newest use first
};
