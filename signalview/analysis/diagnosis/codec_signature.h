#pragma once

#include <optional>

#include "signalview/analysis/recording_pass.h"

// What a lossy codec leaves in the sound, as against noise added on the
// way or a second signal. The tones keep a constant envelope. Noise added
// to them roughens it, and spreads about as much power beside their band
// as into it. A second signal roughens it too, but its sum with the tones
// never rises above twice their mean power. A codec rebuilds the sound
// frame by frame from a few parameters: the envelope comes out rough and
// peaky, while the spectrum beside the band stays as clean as the tones'
// own.
struct CodecSignature {
  double envelopeSnrDb;  // the tones over the roughness of their envelope
  // The tones over the noise beside their band, taken as wide as the band
  // the envelope is read in.
  double besideSnrDb;
  // The median over the stretches with tones of the envelope's highest
  // power over its mean.
  double peakOverMean;
};

// None without tones.
std::optional<CodecSignature> MeasureCodecSignature(const RecordingAnalysis& analysis);

// The sound went through a codec that roughened the envelope past what
// the detector needs.
bool SoundsCoded(const CodecSignature& signature);

// Thresholds, from tonegen's frames at several strengths and seeds. Through
// GSM and AMR-NB at its lowest mode the envelope reads 1 to 3.5 dB, beside
// the band 24 to 29 dB, the peak 3.7 to 5.2 times the mean. White, pink
// and band noise that lose frames read no more than 4 dB cleaner beside
// than in the envelope, tones 11 to 15 dB apart in band noise 13 dB (their
// envelope steps at each change of tone). Two transmitters, or an echo, peak at 2.7 times
// the mean, an echo as strong as the tones 3.3 times, the nearest to a
// codec. Vorbis at its lowest quality peaks at 2.1 to 2.4 and is not told
// by its sound; nor is noise that lies within the tones' own band alone.
constexpr double kCodecCleanerBesideDb = 16;
constexpr double kCodecPeakOverMean = 3.5;
