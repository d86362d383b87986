#include <algorithm>
#include <cctype>

#include "signalview/analysis/diagnosis/cause.h"
#include "signalview/analysis/diagnosis/codec_signature.h"
#include "signalview/analysis/number_text.h"

namespace {

// Codecs made for speech or music keep what the ear hears, not where the
// tones cross zero: at their low bit rates GSM kept 7 of 20 frames, AMR-NB
// none and Vorbis at its lowest quality 17 (tonegen's frames through SoX),
// while u-law and A-law, which only round the samples, keep them all. SoX
// names the encoding it reads ("GSM", "AMR-NB", "Vorbis", "MPEG audio
// (layer I, II or III)", "Opus", "LPC-10", "CVSD").
const char* const kLossyEncodings[] = {"gsm", "amr",  "vorbis", "mpeg",
                                       "mp3", "opus", "lpc",    "cvsd"};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool LossyLabel(const std::string& encoding) {
  const std::string lower = Lower(encoding);
  return std::any_of(std::begin(kLossyEncodings), std::end(kLossyEncodings),
                     [&lower](const char* name) { return lower.find(name) != std::string::npos; });
}

std::optional<Hint> Find(const Scene& scene, const Named&) {
  if (!scene.lost) return std::nullopt;
  const std::string& encoding = scene.facts.label.sampleFormat;
  if (LossyLabel(encoding)) {
    return Hint{"",
                "The recording is stored as " + encoding +
                    ", a lossy codec that keeps what the ear hears but moves the tones' zero "
                    "crossings, so frames are lost; record uncompressed (WAV) or at the codec's "
                    "highest bit rate.",
                -1, -1, "lossy codec"};
  }
  // A file saved after the codec (a phone's recording, a web receiver's
  // stream) says nothing of it: the sound does.
  const std::optional<CodecSignature> signature = MeasureCodecSignature(scene.analysis);
  if (!signature || !SoundsCoded(*signature)) return std::nullopt;
  return Hint{"",
              Format("The tones' envelope is as rough as at a signal-to-noise ratio of %.0f dB, ",
                     signature->envelopeSnrDb) +
                  Format("yet beside their band the sound lies %.0f dB below them, and it peaks ",
                         signature->besideSnrDb) +
                  Format("at %.1f times its mean power", signature->peakOverMean) +
                  scene.tones.text +
                  ": the file is stored uncompressed, but its sound went through a lossy codec "
                  "(a phone's, a stream's) that moves the tones' zero crossings, so frames are "
                  "lost; record the receiver's audio uncompressed (WAV).",
              scene.tones.startS, scene.tones.endS, "lossy codec, from the sound"};
}

}  // namespace

extern const Cause kLossyCodec;
const Cause kLossyCodec{"lossy_codec", Find, nullptr, false, true, true};
