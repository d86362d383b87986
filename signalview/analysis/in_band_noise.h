#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/block.h"

// The tones' band (300 to 2700 Hz) mixed down around 1500 Hz, one complex
// value every 64 samples. The two tones keep a constant envelope there;
// noise does not, whatever its spectrum. So the moments of the envelope
// within each block that holds tones tell the tones' power from the noise's
// in the band (the M2M4 estimator); block by block, so that a level that
// changes slowly (a fading signal, a tremolo) is no noise. The band leaves
// out DC and mains hum. Every block's power in the band also shows where
// two signals beat against each other (a second transmitter).
struct BandPower {
  float band;
  float outside;
};

constexpr std::size_t kInBandTaps = 256;
constexpr std::size_t kInBandStep = 64;

struct InBandNoiseState {
  std::array<float, kInBandTaps - 1 + kBlockSamples> window{};  // the newest samples, oldest first
  // Over the blocks with tones: the tones' and the noise's power.
  double signal = 0;
  double noise = 0;
  std::uint64_t blocks = 0;
  // Of the current stretch: the envelope's sum and peak over its blocks
  // with tones.
  double stretchSum = 0;
  double stretchPeak = 0;
  std::uint64_t stretchValues = 0;
  // Each stretch's highest envelope power over its mean (0 without tones):
  // two steady signals seldom rise far above their mean, noise and a
  // codec's rebuilt sound do.
  std::vector<float> peakOverMean;
  // Every block's power in the band and outside it, as fractions of a
  // full-scale sine's, so that bursts can be told from hiss: tones put
  // nearly all their power in the band, hiss spreads its power wide.
  std::vector<BandPower> blockPowers;
};

// The band's complex value at the newest of the kInBandTaps samples from
// `oldest` on, as eight sums side by side (the taps k, k + 8, ... in sum
// k % 8), added up in order at the end. By lanes is the plain form; in fours
// the same sums go four lanes to an instruction and give the same bits.
struct BandValue {
  float re;
  float im;
};
BandValue BandValueByLanes(const float* oldest);
BandValue BandValueInFours(const float* oldest);

// One block (a whole one except perhaps the last); `tones`: it holds tones.
// Returns the block's powers, also kept in blockPowers.
BandPower MeasureInBandNoise(InBandNoiseState& state, const std::int32_t* samples,
                             std::size_t count, bool tones);

// Closes the current stretch.
void EndInBandStretch(InBandNoiseState& state);
