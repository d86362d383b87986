// tonegen: writes a two-tone test recording for the demodulator.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/signal_generator/tone_signal.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kWriteFailed = 1;

const char kUsage[] =
    "usage: tonegen --bytes \"7E AA 92 01 02 7E\" [--bytes ...] [options] -o FILE\n"
    "\n"
    "Writes a phase-continuous two-tone recording at 1200 bit/s: 1200 Hz for a 1 bit,\n"
    "1800 Hz for a 0 bit, each byte least significant bit first, after a preamble of\n"
    "alternating bits (0 first) and between stretches of silence.\n"
    "\n"
    "  --bytes \"HEX ...\"  bytes to send, in hex, separated by blanks; several groups\n"
    "                     follow one another without a gap\n"
    "  --repeat N         send all bytes N times (default 1)\n"
    "  --gap-bits M       idle 1 bits between two repetitions (default 0)\n"
    "  --swap             swap the tones (1800 Hz for a 1 bit)\n"
    "  --preamble N       alternating bits before the bytes (default 8)\n"
    "  --lead S           silence before the tones, in seconds (default 0.01)\n"
    "  --trail S          silence after the tones, in seconds (default 0.01)\n"
    "  --amplitude A      peak amplitude, fraction of full scale (default 0.5)\n"
    "  --snr DB           add white Gaussian noise at this signal-to-noise ratio\n"
    "  --seed N           seed of the noise (default 1)\n"
    "  --dc D             DC offset, fraction of full scale (default 0)\n"
    "  --ppm P            the sender's bit clock runs fast by P ppm (default 0)\n"
    "  --rate HZ          sample rate (default 48000)\n"
    "  --format raw|wav   raw: headerless signed 32-bit little-endian samples;\n"
    "                     wav: 16-bit PCM mono WAV file (default raw)\n"
    "  -o FILE            output file\n";

struct Request {
  std::vector<std::uint8_t> bytes;
  ToneSignalOptions options;
  bool wav = false;
  std::string outputPath;
};

bool ParseNumber(const char* text, double* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtod(text, &end);
  return end != text && *end == '\0' && errno == 0 && std::isfinite(*value);
}

bool ParseInteger(const char* text, long long low, long long high, long long* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && errno == 0 && *value >= low && *value <= high;
}

// Hex bytes of one or two digits, separated by blanks.
bool ParseBytes(const char* text, std::vector<std::uint8_t>* bytes) {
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

// Fills the request from the command line; on a bad argument prints why and
// returns false.
bool ParseCommandLine(int argc, char** argv, Request* request) {
  ToneSignalOptions& options = request->options;
  bool swap = false;
  for (int k = 1; k < argc; ++k) {
    const std::string name = argv[k];
    if (name == "--swap") {
      swap = true;
      continue;
    }
    if (k + 1 >= argc) {
      std::fprintf(stderr, "tonegen: %s needs a value\n", name.c_str());
      return false;
    }
    const char* value = argv[++k];
    long long integer = 0;
    bool good = true;
    if (name == "--bytes") {
      good = ParseBytes(value, &request->bytes);
    } else if (name == "--repeat") {
      good = ParseInteger(value, 1, 1000000, &integer);
      options.repetitions = static_cast<int>(integer);
    } else if (name == "--gap-bits") {
      good = ParseInteger(value, 0, 1000000, &integer);
      options.gapBits = static_cast<int>(integer);
    } else if (name == "--preamble") {
      good = ParseInteger(value, 0, 1000000, &integer);
      options.preambleBits = static_cast<int>(integer);
    } else if (name == "--seed") {
      good = ParseInteger(value, 0, UINT32_MAX, &integer);
      options.seed = static_cast<std::uint32_t>(integer);
    } else if (name == "--lead") {
      good = ParseNumber(value, &options.leadingSilence) && options.leadingSilence >= 0;
    } else if (name == "--trail") {
      good = ParseNumber(value, &options.trailingSilence) && options.trailingSilence >= 0;
    } else if (name == "--amplitude") {
      good = ParseNumber(value, &options.amplitude) && options.amplitude >= 0;
    } else if (name == "--snr") {
      good = ParseNumber(value, &options.snrDb);
    } else if (name == "--dc") {
      good = ParseNumber(value, &options.dcOffset);
    } else if (name == "--ppm") {
      good = ParseNumber(value, &options.clockErrorPpm) && options.clockErrorPpm > -1e6;
    } else if (name == "--rate") {
      good = ParseNumber(value, &options.sampleRate) && options.sampleRate >= 1;
    } else if (name == "--format") {
      const std::string format = value;
      good = format == "raw" || format == "wav";
      request->wav = format == "wav";
    } else if (name == "-o") {
      request->outputPath = value;
    } else {
      std::fprintf(stderr, "tonegen: unknown option %s\n", name.c_str());
      return false;
    }
    if (!good) {
      std::fprintf(stderr, "tonegen: bad value for %s: '%s'\n", name.c_str(), value);
      return false;
    }
  }
  if (request->bytes.empty() || request->outputPath.empty()) {
    std::fprintf(stderr, "tonegen: --bytes and -o are required\n");
    return false;
  }
  if (swap) std::swap(options.oneFrequency, options.zeroFrequency);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  if (!ParseCommandLine(argc, argv, &request)) {
    std::fputs(kUsage, stderr);
    return kBadArguments;
  }
  const std::vector<double> signal = GenerateToneSignal(request.bytes, request.options);
  if (request.wav && signal.size() > (UINT32_MAX - 36) / 2) {
    std::fprintf(stderr, "tonegen: the signal is too long for a WAV file\n");
    return kBadArguments;
  }
  const std::vector<std::uint8_t> file =
      request.wav ? EncodeWav16(signal, request.options.sampleRate) : EncodeRawS32(signal);
  std::ofstream out(request.outputPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "tonegen: cannot write %s\n", request.outputPath.c_str());
    return kWriteFailed;
  }
  return 0;
}
