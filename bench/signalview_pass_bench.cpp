// SignalView's pass over a recording without SoX, and each gatherer that
// reads every sample on its own, over a minute of frames in noise at 20 dB
// (as the archive's recordings): CPU time, in samples per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "demodulator/stages/block.h"
#include "signalview/analysis/crossing_spacing.h"
#include "signalview/analysis/diagnosis/click_count.h"
#include "signalview/analysis/in_band_noise.h"
#include "signalview/analysis/noise_meter.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/sample_shares.h"
#include "signalview/source/sample_file.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

const std::vector<std::uint8_t>& MinuteRaw() {
  static const std::vector<std::uint8_t> raw = [] {
    ToneSignalOptions options;
    options.repetitions = 500;
    options.gapBits = 40;
    options.snrDb = 20;
    options.trailingSilence = 3;
    return EncodeRawS32(GenerateToneSignal(
        {0x7E, 0xAA, 0x92, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x7E}, options));
  }();
  return raw;
}

const std::vector<std::int32_t>& MinuteSamples() {
  static const std::vector<std::int32_t> samples = [] {
    const std::vector<std::uint8_t>& raw = MinuteRaw();
    std::vector<std::int32_t> values(raw.size() / 4);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = RawSample(&raw[4 * k]);
    return values;
  }();
  return samples;
}

// One gatherer over the minute block by block.
template <typename Gather>
void OverBlocks(benchmark::State& state, Gather gather) {
  const std::vector<std::int32_t>& samples = MinuteSamples();
  for (auto _ : state) {
    for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
      gather(samples.data() + at, std::min(kBlockSamples, samples.size() - at));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
}

void Clicks(benchmark::State& state) {
  ClickCountState clicks;
  OverBlocks(state, [&](const std::int32_t* s, std::size_t n) { CountClicks(clicks, s, n); });
  benchmark::DoNotOptimize(clicks.clicks);
}
BENCHMARK(Clicks)->Unit(benchmark::kMillisecond);

void Noise(benchmark::State& state) {
  NoiseMeterState noise;
  OverBlocks(state, [&](const std::int32_t* s, std::size_t n) { MeasureNoise(noise, s, n); });
  benchmark::DoNotOptimize(noise.noiseEnergy);
}
BENCHMARK(Noise)->Unit(benchmark::kMillisecond);

void InBandNoise(benchmark::State& state) {
  InBandNoiseState band;
  OverBlocks(state, [&](const std::int32_t* s, std::size_t n) {
    MeasureInBandNoise(band, s, n, true);
    if (band.blockPowers.size() > 4096) band.blockPowers.clear();
  });
  benchmark::DoNotOptimize(band.noise);
}
BENCHMARK(InBandNoise)->Unit(benchmark::kMillisecond);

void SampleShares(benchmark::State& state) {
  SampleSharesState shares;
  std::int64_t first = 0;
  OverBlocks(state, [&](const std::int32_t* s, std::size_t n) {
    CountSampleShares(shares, s, n, first, true);
    first += static_cast<std::int64_t>(n);
  });
  benchmark::DoNotOptimize(shares.rises);
}
BENCHMARK(SampleShares)->Unit(benchmark::kMillisecond);

void CrossingSpacings(benchmark::State& state) {
  CrossingSpacingState spacing;
  std::int64_t first = 0;
  OverBlocks(state, [&](const std::int32_t* s, std::size_t n) {
    CountCrossingSpacings(spacing, s, n, first);
    CountNewSpans(spacing, true, true, spacing.newSteady.size(), spacing.newClose.size());
    first += static_cast<std::int64_t>(n);
  });
  benchmark::DoNotOptimize(spacing.steadyCount);
}
BENCHMARK(CrossingSpacings)->Unit(benchmark::kMillisecond);

// The whole pass on a raw file, its side thread's time included.
void WholePass(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "signalview_pass_bench.raw";
  {
    const std::vector<std::uint8_t>& raw = MinuteRaw();
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr || std::fwrite(raw.data(), 1, raw.size(), file) != raw.size()) {
      state.SkipWithError("cannot write the recording");
      if (file != nullptr) std::fclose(file);
      return;
    }
    std::fclose(file);
  }
  SampleFile file;
  if (!file.Open(path.string())) {
    state.SkipWithError("cannot open the recording");
    return;
  }
  std::size_t frames = 0;
  for (auto _ : state) frames = AnalyseRecording(file).frames.size();
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * file.sampleCount());
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(WholePass)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
