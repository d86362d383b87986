// SoX's description of a recording, whatever it holds: the label read from
// it lies within sane ranges (a rate of 1 to 100 000 000 samples a second or
// none, the channels and the precision never negative, the precision at
// most 64 bits) and its sample format is one whole line's value. A
// description written as SoX writes it, with the numbers taken from the
// input, reads back exactly.
//
// Input: the description's text; its first 12 bytes also give the rate,
// the channels and the precision of the written description.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "signalview/analysis/recording_facts.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fails: %s\n", what);
  std::abort();
}

void RequireSane(const RecordingLabel& label, const std::string& text) {
  Require(label.rate == 0 || (std::isfinite(label.rate) && label.rate >= 1 && label.rate <= 1e8),
          "the rate is none or within 1 to 100 000 000");
  Require(label.channels >= 0, "the channels are not negative");
  Require(label.bits >= 0 && label.bits <= 64, "the precision is within 0 to 64 bits");
  Require(label.sampleFormat.find('\n') == std::string::npos, "the sample format is one line");
  Require(text.find(label.sampleFormat) != std::string::npos, "the sample format is the text's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RequireSane(ParseSoxInfo(text), text);

  FuzzedDataProvider numbers(data, size);
  const std::uint32_t rate = numbers.ConsumeIntegralInRange<std::uint32_t>(1, 100000000);
  const std::uint32_t channels = numbers.ConsumeIntegralInRange<std::uint32_t>(1, 65535);
  const std::uint32_t bits = numbers.ConsumeIntegralInRange<std::uint32_t>(1, 64);
  char written[512];
  std::snprintf(written, sizeof written,
                "\nInput File     : 'recording.wav'\n"
                "Channels       : %u\n"
                "Sample Rate    : %u\n"
                "Precision      : %u-bit\n"
                "Duration       : 00:00:01.00 = 48000 samples ~ 75 CDDA sectors\n"
                "File Size      : 192k\n"
                "Bit Rate       : 1.54M\n"
                "Sample Encoding: %u-bit Signed Integer PCM\n\n",
                channels, rate, bits, bits);
  const RecordingLabel label = ParseSoxInfo(written);
  Require(label.rate == rate, "the written rate reads back");
  Require(label.channels == static_cast<int>(channels), "the written channels read back");
  Require(label.bits == static_cast<int>(bits), "the written precision reads back");
  Require(label.sampleFormat == std::to_string(bits) + "-bit Signed Integer PCM",
          "the written sample format reads back");
  return 0;
}
