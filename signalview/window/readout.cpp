#include "signalview/window/readout.h"

#include <algorithm>
#include <cmath>

#include "signalview/analysis/spectrogram.h"
#include "signalview/drawing/canvas_qt.h"
#include "signalview/window/detail_lanes.h"
#include "signalview/window/signal_painter.h"
#include "signalview/window/spectrogram_painter.h"

namespace {

QString SampleValue(std::int32_t sample) {
  const double fraction = sample / 2147483648.0;
  const QString decibels = sample == 0 ? QStringLiteral("-inf")
                                       : QString::number(20 * std::log10(std::fabs(fraction)), 'f', 1);
  return QStringLiteral("%1 of full scale (%2 dBFS)").arg(fraction, 0, 'f', 4).arg(decibels);
}

QString SpectrumValue(SampleFile& file, std::int64_t sample, double hz) {
  std::vector<std::int32_t> samples(kSpectrumSamples, 0);
  const std::int64_t first = sample - static_cast<std::int64_t>(kSpectrumSamples / 2);
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  file.Read(from, kSpectrumSamples - static_cast<std::size_t>(from - first),
            samples.data() + (from - first));
  float levels[kSpectrumBins];
  ShortSpectrum().Levels(samples.data(), levels);
  const std::size_t bin =
      std::min(kSpectrumBins - 1, static_cast<std::size_t>(std::max(0.0, std::round(hz / SpectrumBinHz(1)))));
  return QStringLiteral("%1 Hz: %2 dBFS").arg(std::round(hz)).arg(levels[bin], 0, 'f', 1);
}

// The value of a traced stage at `sample`, or an empty text when the view
// is too wide for the stages.
QString StageValue(const ViewedRecording& viewed, Lane lane, std::int64_t sample) {
  if (viewed.view.span > kWidestTracedSpan) return QString();
  const std::size_t index = static_cast<std::size_t>(sample / static_cast<std::int64_t>(kCheckpointSamples));
  if (index >= viewed.analysis->checkpoints.size()) return QString();
  const StageTrace& trace = viewed.cache->Stretch(index);
  const std::size_t offset = static_cast<std::size_t>(sample - trace.firstSample);
  if (offset >= trace.samples.size()) return QString();
  switch (lane) {
    case Lane::kMarks: return QString::number(trace.marks[offset]);
    case Lane::kHeld: return QString::number(trace.held[offset]);
    case Lane::kGate: return QString::number(trace.gate[offset]);
    case Lane::kLevel: return QString::number(trace.levels[offset]);
    case Lane::kDecisions: return QString::number(trace.decisions[offset]);
    case Lane::kBits: {
      // The bit whose instant lies nearest.
      const TracedBit* nearest = nullptr;
      for (const TracedBit& bit : trace.bits) {
        if (nearest == nullptr || std::llabs(bit.sample - sample) < std::llabs(nearest->sample - sample)) nearest = &bit;
      }
      if (nearest == nullptr) return QString();
      return QStringLiteral("bit %1 (number %2, taken at sample %3)")
          .arg(nearest->value).arg(nearest->index).arg(nearest->sample);
    }
    default: return QString();
  }
}

QString FrameValue(const RecordingAnalysis& analysis, std::int64_t sample) {
  for (std::size_t k = 0; k < analysis.frames.size(); ++k) {
    const Frame& frame = analysis.frames[k];
    const std::int64_t end = frame.startSample +
                             static_cast<std::int64_t>(frame.bytes.size() * 8) * kSamplesPerBit;
    if (sample >= frame.startSample - kSamplesPerBit / 2 && sample < end) {
      return QStringLiteral("frame %1 (%2 bytes, %3)")
          .arg(k + 1).arg(frame.bytes.size())
          .arg(frame.ended ? QStringLiteral("END") : QStringLiteral("CUT"));
    }
  }
  return QString();
}

}  // namespace

QString DetailReadout(const QRect& area, const ViewedRecording& viewed, QPoint at) {
  if (viewed.analysis == nullptr) return QString();
  const drawing::PixelRect plot = DetailPlotArea(drawing::PixelRectOf(area));
  if (at.x() < plot.left || at.x() > plot.right()) return QString();
  const std::int64_t sample = SampleAtX(plot, viewed.view, at.x());
  if (sample < 0 || sample >= viewed.analysis->sampleCount) return QString();
  QString text = QStringLiteral("%1 s, sample %2")
                     .arg(static_cast<double>(sample) / kSampleRate, 0, 'f', 5)
                     .arg(sample);
  Lane lane;
  if (!LaneAt(plot, at.y(), &lane)) return text;
  QString value;
  switch (lane) {
    case Lane::kSamples: {
      std::int32_t value32 = 0;
      if (viewed.samples->Read(sample, 1, &value32) == 1) value = SampleValue(value32);
      break;
    }
    case Lane::kSpectrogram:
      value = SpectrumValue(*viewed.samples, sample,
                            FrequencyAtY(LaneRect(plot, Lane::kSpectrogram), at.y()));
      break;
    case Lane::kFrames: value = FrameValue(*viewed.analysis, sample); break;
    default: value = StageValue(viewed, lane, sample); break;
  }
  if (value.isEmpty()) return text;
  return text + QStringLiteral("; %1: %2").arg(QString::fromLatin1(LaneName(lane)), value);
}
