#pragma once

#include <cstddef>
#include <cstdint>

// Signal and noise power block by block. The noise is taken as white and
// measured where the tones have next to no power: the fourth power of the
// difference over two samples passes 6 to 18 kHz (at 48 kHz) and lets
// through less than 0.3 % of a tone below 2.1 kHz. A block whose power is
// more than twice its noise holds signal; the ratio is formed over those.
struct NoiseMeterState {
  double history[16] = {};  // history[(next - j) & 15]: the sample j before the current
  std::uint32_t next = 0;
  std::uint64_t seen = 0;
  double signalEnergy = 0;  // over the blocks that hold signal
  double noiseEnergy = 0;
  std::uint64_t signalBlocks = 0;
};

// One block. One by one is the plain form; the other gives the same, the
// filter over the block at once.
void MeasureNoiseOneByOne(NoiseMeterState& state, const std::int32_t* samples, std::size_t count);
void MeasureNoise(NoiseMeterState& state, const std::int32_t* samples, std::size_t count);
