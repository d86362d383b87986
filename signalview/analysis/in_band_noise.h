#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "demodulator/stages/block.h"

// The tones' band (300 to 2700 Hz) mixed down around 1500 Hz, one complex
// value every 32 samples. The two tones keep a constant envelope there;
// noise does not, whatever its spectrum. So the moments of the envelope
// tell the tones' power from the noise's in the band (the M2M4 estimator),
// over the blocks that hold tones. The band leaves out DC and mains hum.
//
// A second transmitter a few Hz off the first makes the envelope beat
// slowly: the block means of the envelope then vary as much as the values
// within them, which noise and echoes, whose envelope changes from value to
// value, do not do. Each stretch says whether it beats so.
constexpr std::size_t kInBandTaps = 256;
constexpr std::size_t kInBandStep = 32;

struct InBandNoiseState {
  std::array<float, kInBandTaps - 1 + kBlockSamples> window{};  // the newest samples, oldest first
  double power = 0;      // sums of |z|^2 and |z|^4 over the blocks with tones
  double powerSquares = 0;
  std::uint64_t values = 0;
  // Of the current stretch: the blocks' mean envelopes and the values.
  double blockSum = 0;
  double blockSquares = 0;
  std::uint64_t blocks = 0;
  double stretchPower = 0;
  double stretchSquares = 0;
  std::uint64_t stretchValues = 0;
  std::vector<std::uint8_t> beating;  // one per stretch: 1 where the envelope beats slowly
};

// One block (a whole one except perhaps the last); `tones`: it holds tones.
void MeasureInBandNoise(InBandNoiseState& state, const std::int32_t* samples, std::size_t count,
                        bool tones);

// Closes the current stretch.
void EndInBandStretch(InBandNoiseState& state);
