#include "tools/signal_generator/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

const char kTonegenUsage[] =
    "usage: tonegen --bytes \"7E AA 92 01 02 7E\" [--bytes ...] [options] -o FILE\n"
    "       tonegen --help | --version\n"
    "\n"
    "Writes a phase-continuous two-tone recording at 1200 bit/s: 1200 Hz for a 1 bit,\n"
    "1800 Hz for a 0 bit, each byte least significant bit first, after a preamble of\n"
    "alternating bits (0 first) and between stretches of silence.\n"
    "\n"
    "  --bytes \"HEX ...\"  bytes to send, in hex, separated by blanks; several groups\n"
    "                     follow one another without a gap\n"
    "  --repeat N         send all bytes N times (1 to 1000000, default 1)\n"
    "  --gap-bits M       idle 1 bits between two repetitions (default 0)\n"
    "  --preamble N       alternating bits before the bytes (default 8)\n"
    "  --lead S           silence before the tones, in seconds (default 0.01)\n"
    "  --trail S          silence after the tones, in seconds (default 0.01)\n"
    "  --rate HZ          sample rate, 8000 to 384000 (default 48000)\n"
    "  -o FILE            output file, replaced; at most 4 GiB\n"
    "\n"
    "The sender:\n"
    "  --amplitude A      peak amplitude, fraction of full scale (default 0.5)\n"
    "  --one-hz F         tone of a 1 bit (default 1200)\n"
    "  --zero-hz F        tone of a 0 bit (default 1800)\n"
    "  --swap             swap the tones (1800 Hz for a 1 bit)\n"
    "  --drift HZ         both tones swing sinusoidally by up to +-HZ\n"
    "  --drift-period S   period of the swing (default: the whole recording)\n"
    "  --bit-rate BPS     bits a second (default 1200)\n"
  "  --zero-level L     the tone of a 0 bit at L times the amplitude (default 1), as\n"
  "                     a receiver's filter or de-emphasis leaves the tones unequal\n"
  "  --ppm P            the sender's bit clock runs fast by P ppm (default 0)\n"
    "  --clock-error PCT  the same in percent; the last of the two counts\n"
    "  --overlap S        a second transmitter sends the same bytes S seconds after\n"
    "                     the first, at 0.8 of its amplitude, on tones 30 Hz higher\n"
    "\n"
    "The way to the recording:\n"
    "  --snr DB           add Gaussian noise at this signal-to-noise ratio (tone power\n"
    "                     over noise power)\n"
    "  --noise COLOUR     white, pink or band (300 to 3000 Hz, as a receiver's audio\n"
    "                     filter leaves it); default white\n"
    "  --seed N           seed of the noise (default 1)\n"
    "  --echo DELAY:GAIN  multipath: a copy of the tones DELAY seconds later (at most\n"
    "                     1), times GAIN (-1 to 1)\n"
    "  --hum HZ           add mains hum of this frequency\n"
    "  --hum-level L      its peak, fraction of full scale (default 0.1)\n"
    "  --dc D             DC offset, fraction of full scale (default 0)\n"
    "  --dropout START:LENGTH  exact silence for LENGTH seconds from START; repeatable\n"
  "  --clicks N         clicks, N a second on average at random times (from --seed),\n"
  "                     each a millisecond of crackle\n"
  "  --click-level L    their peak, fraction of full scale (default 0.5)\n"
  "  --wow HZ:PERCENT   the tape's speed, so the bit rate and the tones together,\n"
  "                     swings by up to PERCENT at HZ\n"
  "  --fading HZ:DB     the tones' level dips by up to DB, HZ times a second (the\n"
  "                     noise stays as it is)\n"
    "\n"
    "The file:\n"
    "  --format FORMAT    raw: headerless signed 32-bit little-endian samples;\n"
    "                     raw16: the same, 16-bit; raw32be: 32-bit big-endian;\n"
    "                     wav: PCM WAV file (default raw)\n"
    "  --bits 8|16|32     sample size of a WAV file (default 16)\n"
    "  --label-rate HZ    the rate that the WAV header states (default --rate)\n"
    "  --channels 1|2     channels (default 1); with 2 both are the same,\n"
    "  --cancel           or the second is the first negated: mixed to mono, silence\n";

namespace {

using Request = TonegenRequest;

// Each value alone stays far within what the sample counters hold; the size
// of the whole file is checked once it is known.
constexpr double kMaxSeconds = 1e6;
constexpr double kMinRate = 8000;
constexpr double kMaxRate = 384000;
constexpr std::size_t kMaxDropouts = 1000;

bool Number(const char* text, double low, double high, double* value) {
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno != 0 || !(parsed >= low && parsed <= high)) return false;
  *value = parsed;
  return true;
}

template <typename Integer>
bool Whole(const char* text, long long low, long long high, Integer* value) {
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || parsed < low || parsed > high) return false;
  *value = static_cast<Integer>(parsed);
  return true;
}

// Two numbers as FIRST:SECOND.
bool Pair(const char* text, double firstLow, double firstHigh, double secondLow, double secondHigh,
          double* first, double* second) {
  const char* colon = std::strchr(text, ':');
  return colon != nullptr && Number(std::string(text, colon).c_str(), firstLow, firstHigh, first) &&
         Number(colon + 1, secondLow, secondHigh, second);
}

// Hex bytes of one or two digits, separated by blanks.
bool Bytes(const char* text, std::vector<std::uint8_t>* bytes) {
  std::size_t found = 0;
  for (const char* at = text; *at != '\0';) {
    if (std::isspace(static_cast<unsigned char>(*at))) {
      ++at;
      continue;
    }
    const char* start = at;
    while (*at != '\0' && std::isxdigit(static_cast<unsigned char>(*at))) ++at;
    const std::size_t digits = static_cast<std::size_t>(at - start);
    if (digits == 0 || digits > 2 ||
        (*at != '\0' && !std::isspace(static_cast<unsigned char>(*at)))) {
      return false;
    }
    bytes->push_back(
        static_cast<std::uint8_t>(std::strtoul(std::string(start, at).c_str(), nullptr, 16)));
    ++found;
  }
  return found > 0;
}

bool OneOf(const char* text, std::initializer_list<const char*> words, int* index) {
  int k = 0;
  for (const char* word : words) {
    if (std::strcmp(text, word) == 0) {
      *index = k;
      return true;
    }
    ++k;
  }
  return false;
}

struct Option {
  const char* name;
  const char* accepted;  // told when the value is bad; nullptr: the option takes none
  bool (*parse)(const char* value, Request& request);
};

const Option kOptions[] = {
    {"--help", nullptr,
     [](const char*, Request& r) {
       r.action = Request::Action::kHelp;
       return true;
     }},
    {"--version", nullptr,
     [](const char*, Request& r) {
       r.action = Request::Action::kVersion;
       return true;
     }},
    {"--swap", nullptr, [](const char*, Request& r) { return r.swapTones = true; }},
    {"--cancel", nullptr, [](const char*, Request& r) { return r.format.cancel = true; }},
    {"--bytes", "hex bytes separated by blanks",
     [](const char* v, Request& r) { return Bytes(v, &r.bytes); }},
    {"--repeat", "1 to 1000000",
     [](const char* v, Request& r) { return Whole(v, 1, 1000000, &r.options.repetitions); }},
    {"--gap-bits", "0 to 1000000",
     [](const char* v, Request& r) { return Whole(v, 0, 1000000, &r.options.gapBits); }},
    {"--preamble", "0 to 1000000",
     [](const char* v, Request& r) { return Whole(v, 0, 1000000, &r.options.preambleBits); }},
    {"--seed", "0 to 4294967295",
     [](const char* v, Request& r) { return Whole(v, 0, UINT32_MAX, &r.options.seed); }},
    {"--lead", "0 to 1000000 seconds",
     [](const char* v, Request& r) {
       return Number(v, 0, kMaxSeconds, &r.options.leadingSilence);
     }},
    {"--trail", "0 to 1000000 seconds",
     [](const char* v, Request& r) {
       return Number(v, 0, kMaxSeconds, &r.options.trailingSilence);
     }},
    {"--rate", "8000 to 384000",
     [](const char* v, Request& r) {
       return Number(v, kMinRate, kMaxRate, &r.options.sampleRate);
     }},
    {"--amplitude", "0 to 10",
     [](const char* v, Request& r) { return Number(v, 0, 10, &r.options.amplitude); }},
    {"--one-hz", "1 to 192000, below half the rate",
     [](const char* v, Request& r) { return Number(v, 1, kMaxRate / 2, &r.options.oneFrequency); }},
    {"--zero-hz", "1 to 192000, below half the rate",
     [](const char* v, Request& r) {
       return Number(v, 1, kMaxRate / 2, &r.options.zeroFrequency);
     }},
    {"--drift", "0 to 1000",
     [](const char* v, Request& r) { return Number(v, 0, 1000, &r.options.driftHz); }},
    {"--drift-period", "above 0, up to 1000000 seconds",
     [](const char* v, Request& r) {
       return Number(v, 0, kMaxSeconds, &r.options.driftPeriod) && r.options.driftPeriod > 0;
     }},
    {"--bit-rate", "50 to 20000",
     [](const char* v, Request& r) { return Number(v, 50, 20000, &r.options.bitRate); }},
    {"--zero-level", "0 to 1",
     [](const char* v, Request& r) { return Number(v, 0, 1, &r.options.zeroLevel); }},
    {"--clicks", "0 to 1000",
     [](const char* v, Request& r) { return Number(v, 0, 1000, &r.options.clicksPerSecond); }},
    {"--click-level", "0 to 1",
     [](const char* v, Request& r) { return Number(v, 0, 1, &r.options.clickLevel); }},
    {"--wow", "HZ:PERCENT, HZ above 0 up to 100, PERCENT 0 to 20",
     [](const char* v, Request& r) {
       return Pair(v, 0, 100, 0, 20, &r.options.wowHz, &r.options.wowPercent) &&
              r.options.wowHz > 0;
     }},
    {"--fading", "HZ:DB, HZ above 0 up to 100, DB 0 to 100",
     [](const char* v, Request& r) {
       return Pair(v, 0, 100, 0, 100, &r.options.fadeHz, &r.options.fadeDb) && r.options.fadeHz > 0;
     }},
    {"--ppm", "-500000 to 500000",
     [](const char* v, Request& r) { return Number(v, -5e5, 5e5, &r.options.clockErrorPpm); }},
    {"--clock-error", "-50 to 50",
     [](const char* v, Request& r) {
       double percent = 0;
       if (!Number(v, -50, 50, &percent)) return false;
       r.options.clockErrorPpm = percent * 1e4;
       return true;
     }},
    {"--overlap", "0 to 1000000 seconds",
     [](const char* v, Request& r) { return Number(v, 0, kMaxSeconds, &r.options.overlapDelay); }},
    {"--snr", "-100 to 300 dB",
     [](const char* v, Request& r) { return Number(v, -100, 300, &r.options.snrDb); }},
    {"--noise", "white, pink or band",
     [](const char* v, Request& r) {
       int colour = 0;
       if (!OneOf(v, {"white", "pink", "band"}, &colour)) return false;
       r.options.noiseColour = static_cast<NoiseColour>(colour);
       return true;
     }},
    {"--echo", "DELAY:GAIN, DELAY above 0 up to 1 second, GAIN -1 to 1",
     [](const char* v, Request& r) {
       return Pair(v, 0, 1, -1, 1, &r.options.echoDelay, &r.options.echoGain) &&
              r.options.echoDelay > 0;
     }},
    {"--hum", "1 to 192000, below half the rate",
     [](const char* v, Request& r) { return Number(v, 1, kMaxRate / 2, &r.options.humFrequency); }},
    {"--hum-level", "0 to 1",
     [](const char* v, Request& r) { return Number(v, 0, 1, &r.options.humLevel); }},
    {"--dc", "-1 to 1",
     [](const char* v, Request& r) { return Number(v, -1, 1, &r.options.dcOffset); }},
    {"--dropout", "START:LENGTH in seconds, LENGTH above 0; at most 1000 of them",
     [](const char* v, Request& r) {
       ToneSignalOptions::Span span{};
       if (r.options.dropouts.size() >= kMaxDropouts ||
           !Pair(v, 0, kMaxSeconds, 0, kMaxSeconds, &span.start, &span.length) ||
           span.length <= 0) {
         return false;
       }
       r.options.dropouts.push_back(span);
       return true;
     }},
    {"--format", "raw, raw16, raw32be or wav",
     [](const char* v, Request& r) {
       int format = 0;
       if (!OneOf(v, {"raw", "raw16", "raw32be", "wav"}, &format)) return false;
       const SampleEncoding encodings[] = {SampleEncoding::kRawS32, SampleEncoding::kRawS16,
                                           SampleEncoding::kRawS32BigEndian, SampleEncoding::kWav};
       r.format.encoding = encodings[format];
       return true;
     }},
    {"--bits", "8, 16 or 32",
     [](const char* v, Request& r) {
       int bits = 0;
       if (!OneOf(v, {"8", "16", "32"}, &bits)) return false;
       r.format.wavBits = 8 << bits;
       return true;
     }},
    {"--label-rate", "8000 to 384000",
     [](const char* v, Request& r) { return Number(v, kMinRate, kMaxRate, &r.format.wavRate); }},
    {"--channels", "1 or 2",
     [](const char* v, Request& r) { return Whole(v, 1, 2, &r.format.channels); }},
    {"-o", "a file name",
     [](const char* v, Request& r) {
       r.outputPath = v;
       return !r.outputPath.empty();
     }},
};

const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// What the options say together; an empty text when they agree.
std::string Conflict(const Request& r, bool bitsGiven, bool labelRateGiven) {
  const ToneSignalOptions& o = r.options;
  const bool wav = r.format.encoding == SampleEncoding::kWav;
  if (r.bytes.empty() || r.outputPath.empty()) return "--bytes and -o are required";
  if ((bitsGiven || labelRateGiven) && !wav) return "--bits and --label-rate need --format wav";
  if (r.format.cancel && r.format.channels != 2) return "--cancel needs --channels 2";
  // The highest tone, swung up by the drift and shifted by a second
  // transmitter, and the hum must lie below half the sample rate.
  const double overlapShift = o.overlapDelay >= 0 ? kOverlapToneShift : 0.0;
  const double highest = (std::max(o.oneFrequency, o.zeroFrequency) + o.driftHz + overlapShift) *
                         (1 + o.wowPercent / 100);
  if (highest >= o.sampleRate / 2 || o.humFrequency >= o.sampleRate / 2) {
    return "the tones and the hum must lie below half the sample rate";
  }
  if (std::min(o.oneFrequency, o.zeroFrequency) <= o.driftHz) {
    return "--drift must be smaller than the lower tone";
  }
  return "";
}

}  // namespace

bool ParseTonegenCommandLine(int argc, const char* const* argv, TonegenRequest* request,
                             std::string* error) {
  bool bitsGiven = false;
  bool labelRateGiven = false;
  for (int k = 1; k < argc; ++k) {
    const std::string name = argv[k];
    const Option* option = FindOption(name);
    if (option == nullptr) {
      *error = "unknown option: " + name;
      return false;
    }
    if (option->accepted == nullptr) {
      option->parse(nullptr, *request);
      // --help and --version answer at once, whatever else is given.
      if (request->action != Request::Action::kWrite) return true;
      continue;
    }
    if (k + 1 >= argc) {
      *error = name + " needs a value";
      return false;
    }
    const char* value = argv[++k];
    if (!option->parse(value, *request)) {
      *error = "bad value for " + name + ": '" + value + "' (" + option->accepted + ")";
      return false;
    }
    bitsGiven = bitsGiven || name == "--bits";
    labelRateGiven = labelRateGiven || name == "--label-rate";
  }
  if (request->swapTones) std::swap(request->options.oneFrequency, request->options.zeroFrequency);
  if (!labelRateGiven) request->format.wavRate = request->options.sampleRate;
  *error = Conflict(*request, bitsGiven, labelRateGiven);
  return error->empty();
}
