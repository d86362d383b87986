#include "signalview/window/readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "signalview/analysis/short_fft.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/frequency_painter.h"

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string SampleValue(std::int32_t sample) {
  const double fraction = sample / 2147483648.0;
  const std::string decibels =
      sample == 0 ? "-inf" : Fixed(20 * std::log10(std::fabs(fraction)), 1);
  return Fixed(fraction, 4) + " of full scale (" + decibels + " dBFS)";
}

std::string SpectrumValue(SampleFile& file, std::int64_t sample, double hz) {
  std::vector<std::int32_t> samples(kSpectrumSamples, 0);
  const std::int64_t first = sample - static_cast<std::int64_t>(kSpectrumSamples / 2);
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  file.Read(from, kSpectrumSamples - static_cast<std::size_t>(from - first),
            samples.data() + (from - first));
  float levels[kSpectrumBins];
  ShortSpectrum().Levels(samples.data(), levels);
  const std::size_t bin =
      std::min(kSpectrumBins - 1, static_cast<std::size_t>(std::max(0.0, std::round(hz / SpectrumBinHz(1)))));
  return Fixed(std::round(hz), 0) + " Hz: " + Fixed(levels[bin], 1) + " dBFS";
}

// The value of a traced stage at `sample`, or an empty text when the view
// is too wide for the stages.
std::string StageValue(const ViewedRecording& viewed, Lane lane, std::int64_t sample) {
  if (viewed.view.span > kWidestTracedSpan) return {};
  const std::size_t index = static_cast<std::size_t>(sample / static_cast<std::int64_t>(kCheckpointSamples));
  if (index >= viewed.analysis->checkpoints.size()) return {};
  const StageTrace& trace = viewed.cache->Stretch(index);
  const std::size_t offset = static_cast<std::size_t>(sample - trace.firstSample);
  if (offset >= trace.samples.size()) return {};
  switch (lane) {
    case Lane::kMarks: return std::to_string(trace.marks[offset]);
    case Lane::kHeld: return std::to_string(trace.held[offset]);
    case Lane::kGate: return std::to_string(trace.gate[offset]);
    case Lane::kLevel: return std::to_string(trace.levels[offset]);
    case Lane::kDecisions: return std::to_string(trace.decisions[offset]);
    case Lane::kBits: {
      // The bit whose instant lies nearest.
      const TracedBit* nearest = nullptr;
      for (const TracedBit& bit : trace.bits) {
        if (nearest == nullptr || std::llabs(bit.sample - sample) < std::llabs(nearest->sample - sample)) nearest = &bit;
      }
      if (nearest == nullptr) return {};
      return "bit " + std::to_string(nearest->value) + " (number " + std::to_string(nearest->index) +
             ", taken at sample " + std::to_string(nearest->sample) + ")";
    }
    default: return {};
  }
}

std::string FrameValue(const RecordingAnalysis& analysis, std::int64_t sample) {
  for (std::size_t k = 0; k < analysis.frames.size(); ++k) {
    const Frame& frame = analysis.frames[k];
    const std::int64_t end = frame.startSample +
                             static_cast<std::int64_t>(frame.bytes.size() * 8) * kSamplesPerBit;
    if (sample >= frame.startSample - kSamplesPerBit / 2 && sample < end) {
      return "frame " + std::to_string(k + 1) + " (" + std::to_string(frame.bytes.size()) +
             " bytes, " + (frame.ended ? "END" : "CUT") + ")";
    }
  }
  return {};
}

}  // namespace

std::string DetailReadout(const drawing::PixelRect& area, const ViewedRecording& viewed, int x,
                          int y) {
  if (viewed.analysis == nullptr) return {};
  const drawing::PixelRect plot = DetailPlotArea(area);
  if (x < plot.left || x > plot.right()) return {};
  const std::int64_t sample = SampleAtX(plot, viewed.view, x);
  if (sample < 0 || sample >= viewed.analysis->sampleCount) return {};
  const std::string text =
      Fixed(static_cast<double>(sample) / kSampleRate, 5) + " s, sample " + std::to_string(sample);
  Lane lane;
  if (!LaneAt(plot, y, &lane)) return text;
  std::string value;
  switch (lane) {
    case Lane::kSamples: {
      std::int32_t value32 = 0;
      if (viewed.samples->Read(sample, 1, &value32) == 1) value = SampleValue(value32);
      break;
    }
    case Lane::kSpectrogram:
      value = SpectrumValue(*viewed.samples, sample,
                            FrequencyAtY(LaneRect(plot, Lane::kSpectrogram), y));
      break;
    case Lane::kFrames: value = FrameValue(*viewed.analysis, sample); break;
    default: value = StageValue(viewed, lane, sample); break;
  }
  if (value.empty()) return text;
  return text + "; " + LaneName(lane) + ": " + value;
}
