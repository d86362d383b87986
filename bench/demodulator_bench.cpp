// The seven stages over a generated beacon recording, in samples per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/block.h"
#include "demodulator/stages/stage_chain.h"
#include "tools/signal_generator/tone_signal.h"

namespace {

class CountingSink final : public ByteSink {
 public:
  void Put(std::uint8_t) override { ++bytes; }
  std::int64_t bytes = 0;
};

// Ten seconds at 48 kHz: the same frame again and again, idle 1 bits between.
const std::vector<std::int32_t>& BeaconSamples() {
  static const std::vector<std::int32_t> samples = [] {
    ToneSignalOptions options;
    options.repetitions = 107;
    options.gapBits = 40;
    const std::vector<std::uint8_t> raw = EncodeRawS32(
        GenerateToneSignal({0x7E, 0xAA, 0x92, 0x01, 0x02, 0x03, 0x40, 0x80, 0x7E}, options));
    std::vector<std::int32_t> values(raw.size() / 4);
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = RawSample(&raw[4 * k]);
    return values;
  }();
  return samples;
}

void StageChain(benchmark::State& state) {
  const std::vector<std::int32_t>& samples = BeaconSamples();
  std::int32_t block[kBlockSamples];
  std::int64_t bytesPerRun = 0;
  for (auto _ : state) {
    DemodulatorState demodulator{};
    CountingSink sink;
    for (std::size_t at = 0; at < samples.size(); at += kBlockSamples) {
      const std::size_t count = std::min(kBlockSamples, samples.size() - at);
      std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, block);
      ProcessBlock(demodulator, block, count, sink);
    }
    benchmark::DoNotOptimize(sink.bytes);
    bytesPerRun = sink.bytes;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples.size()));
  state.counters["frame_bytes"] = static_cast<double>(bytesPerRun);  // 107 frames of 9 bytes
}
BENCHMARK(StageChain)->Unit(benchmark::kMillisecond);

}  // namespace
