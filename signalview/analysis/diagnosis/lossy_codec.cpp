#include <algorithm>
#include <cctype>

#include "signalview/analysis/diagnosis/cause.h"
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

std::optional<Hint> Find(const Scene& scene, const Named&) {
  const std::string& encoding = scene.facts.label.sampleFormat;
  const std::string lower = Lower(encoding);
  const bool lossy =
      std::any_of(std::begin(kLossyEncodings), std::end(kLossyEncodings),
                  [&lower](const char* name) { return lower.find(name) != std::string::npos; });
  if (!scene.lost || !lossy) return std::nullopt;
  return Hint{"",
              "The recording is stored as " + encoding +
                  ", a lossy codec that keeps what the ear hears but moves the tones' zero "
                  "crossings, so frames are lost; record uncompressed (WAV) or at the codec's "
                  "highest bit rate.",
              -1, -1, "lossy codec"};
}

}  // namespace

extern const Cause kLossyCodec;
const Cause kLossyCodec{"lossy_codec", Find, nullptr, false, true, true};
