// SignalView's repaints while zooming and panning over a one-hour
// recording: the detail view (traced from the checkpoints as needed, with
// its spectrogram lane), the eye diagram beside it and the overview with its
// waterfall, drawn into a picture of the window's size. The counters give
// the mean and the slowest repaint of each sequence in milliseconds.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/drawing/canvas_qt.h"
#include "signalview/window/overview_picture.h"
#include "signalview/window/signal_painter.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

constexpr int kMinutes = 60;

struct Recording {
  std::string path;
  SampleFile file;
  RecordingAnalysis analysis;
  Diagnostics diagnostics;
  Waterfall waterfall;
  std::unique_ptr<DetailCache> cache;
  ViewedRecording Viewed(const ViewRange& view) {
    ViewedRecording viewed;
    viewed.analysis = &analysis;
    viewed.diagnostics = &diagnostics;
    viewed.waterfall = &waterfall;
    viewed.samples = &file;
    viewed.cache = cache.get();
    viewed.view = view;
    viewed.chosenFrame = 0;
    return viewed;
  }
};

// One minute of frames with idle bits between them, written 60 times.
Recording& OneHour() {
  static Recording* recording = [] {
    auto* r = new Recording;
    r->path = (std::filesystem::temp_directory_path() / "signalview_bench_hour.raw").string();
    ToneSignalOptions options;
    options.repetitions = 500;
    options.gapBits = 40;
    options.snrDb = 20;
    options.trailingSilence = 60.0 - 0.01 - (8 + 500 * 96 + 499 * 40) / 1200.0;
    const std::vector<std::uint8_t> minute = EncodeRawS32(GenerateToneSignal(
        {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x7E}, options));
    std::ofstream out(r->path, std::ios::binary | std::ios::trunc);
    for (int m = 0; m < kMinutes; ++m) {
      out.write(reinterpret_cast<const char*>(minute.data()),
                static_cast<std::streamsize>(minute.size()));
    }
    out.close();
    r->file.Open(r->path);
    const auto start = std::chrono::steady_clock::now();
    r->analysis = AnalyseRecording(r->file);
    std::printf("pass over %lld samples: %.2f s, %zu frames, %zu checkpoints\n",
                static_cast<long long>(r->analysis.sampleCount),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                r->analysis.frames.size(), r->analysis.checkpoints.size());
    const auto waterfallStart = std::chrono::steady_clock::now();
    r->waterfall = WaterfallOf(r->file);
    std::printf("waterfall: %.2f s, %zu columns, %zu KB\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - waterfallStart)
                    .count(),
                r->waterfall.columns(), r->waterfall.columns() * kSpectrumBins / 1024);
    RecordingFacts facts;
    facts.raw = true;
    r->diagnostics = Diagnose(r->analysis, facts);
    r->cache = std::make_unique<DetailCache>(r->file, r->analysis);
    return r;
  }();
  return *recording;
}

// The repaints of one sequence of views, each timed on its own.
void Repaints(benchmark::State& state, const std::vector<ViewRange>& views) {
  Recording& recording = OneHour();
  QImage image(1200, 610, QImage::Format_RGB32);
  const drawing::PixelRect overview{0, 0, 1200, 130};
  const drawing::PixelRect detail{0, 130, 940, 480};
  const drawing::PixelRect eye{940, 130, 260, 480};
  OverviewPicture overviewPicture;
  double slowest = 0;
  double total = 0;
  std::int64_t repaints = 0;
  for (auto _ : state) {
    for (const ViewRange& view : views) {
      const auto start = std::chrono::steady_clock::now();
      QPainter painter(&image);
      drawing::QtCanvas canvas(painter);
      const ViewedRecording viewed = recording.Viewed(view);
      overviewPicture.Paint(canvas, overview, viewed);
      PaintDetail(canvas, detail, viewed);
      PaintEye(canvas, eye, viewed);
      painter.end();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      slowest = std::max(slowest, ms);
      total += ms;
      ++repaints;
    }
  }
  state.counters["mean_ms"] = total / static_cast<double>(repaints);
  state.counters["slowest_ms"] = slowest;
}

// Wheel steps from the whole hour down to 64 samples about a frame, and
// out again.
void ZoomInAndOut(benchmark::State& state) {
  const Recording& r = OneHour();
  const std::int64_t anchor = r.analysis.frames[r.analysis.frames.size() / 2].startSample;
  std::vector<ViewRange> views{WholeRecording(r.analysis.sampleCount)};
  while (views.back().span > kNarrowestSpan)
    views.push_back(Zoom(views.back(), anchor, 0.8, r.analysis.sampleCount));
  for (std::size_t k = views.size(); k-- > 0;) views.push_back(views[k]);
  Repaints(state, views);
}

// Drags of a twentieth of the view at a time, at several widths.
void Pan(benchmark::State& state) {
  const Recording& r = OneHour();
  std::vector<ViewRange> views;
  ViewRange view{r.analysis.sampleCount / 3, state.range(0)};
  for (int step = 0; step < 100; ++step) {
    view = Pan(view, view.span / 20, r.analysis.sampleCount);
    views.push_back(view);
  }
  Repaints(state, views);
}

}  // namespace

BENCHMARK(ZoomInAndOut)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Pan)
    ->Arg(4800)
    ->Arg(48000)
    ->Arg(kWidestTracedSpan)
    ->Arg(48000 * 60)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove(OneHour().path);
  return 0;
}
