#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/block.h"

// The tones' band (300 to 2700 Hz) mixed down around 1500 Hz, one complex
// value every 32 samples. The two tones keep a constant envelope there;
// noise does not, whatever its spectrum. So the moments of the envelope
// within each block that holds tones tell the tones' power from the noise's
// in the band (the M2M4 estimator); block by block, so that a level that
// changes slowly (a fading signal, a tremolo) is no noise. The band leaves
// out DC and mains hum.
//
// A second transmitter a few Hz off the first makes the envelope beat:
// from one block to the next its mean changes deeply, far more than the
// noise within the blocks explains. Each stretch says whether it beats so.
constexpr std::size_t kInBandTaps = 256;
constexpr std::size_t kInBandStep = 32;

struct InBandNoiseState {
  std::array<float, kInBandTaps - 1 + kBlockSamples> window{};  // the newest samples, oldest first
  // Over the blocks with tones: the tones' and the noise's power.
  double signal = 0;
  double noise = 0;
  std::uint64_t blocks = 0;
  // Of the current stretch: the changes of the mean power between blocks
  // with tones, the noise within them, their mean power.
  double previousMean = -1;  // of the block before, when it held tones
  double changeSquares = 0;
  std::uint64_t changes = 0;
  double stretchNoise = 0;
  double stretchPower = 0;
  std::uint64_t stretchBlocks = 0;
  std::vector<std::uint8_t> beating;  // one per stretch: 1 where the envelope beats slowly
};

// One block (a whole one except perhaps the last); `tones`: it holds tones.
void MeasureInBandNoise(InBandNoiseState& state, const std::int32_t* samples, std::size_t count,
                        bool tones);

// Closes the current stretch.
void EndInBandStretch(InBandNoiseState& state);
