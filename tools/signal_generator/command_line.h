#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/signal_generator/sample_encoding.h"
#include "tools/signal_generator/tone_signal.h"

// What tonegen's command line asks for.
struct TonegenRequest {
  enum class Action { kWrite, kHelp, kVersion };
  Action action = Action::kWrite;
  std::vector<std::uint8_t> bytes;
  ToneSignalOptions options;
  FileFormat format;
  bool swapTones = false;  // after all other options
  std::string outputPath;
};

extern const char kTonegenUsage[];

// Fills the request from the command line. On a bad argument gives false
// and says why in `error`. Every value is checked against a sane range, so
// that no request can make the generator run away.
bool ParseTonegenCommandLine(int argc, const char* const* argv, TonegenRequest* request,
                             std::string* error);
