#include "signalview/command_line.h"

const char kSignalViewUsage[] =
    "usage: SignalView [--raw] [RECORDING]                 open the window\n"
    "       SignalView [--raw] --summary RECORDING         diagnostics and frames as text\n"
    "       SignalView [--raw] --json RECORDING            the same as one JSON object\n"
    "       SignalView [--raw] --report OUT.png RECORDING  a picture of it\n"
    "       SignalView [--raw] --repair OUT.wav RECORDING  write a corrected recording that\n"
    "                                                      gives more frames, if one does\n"
    "       SignalView --help | --version\n"
    "\n"
    "RECORDING is any file SoX can read; with --raw, a raw sample file as the\n"
    "Demodulator reads it (signed 32-bit little-endian, 48000 samples a second).\n";

std::optional<SignalViewOptions> ParseSignalViewArguments(int argc, const char* const* argv) {
  SignalViewOptions options;
  bool modeGiven = false;
  bool recordingGiven = false;
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    SignalViewOptions::Mode mode = SignalViewOptions::Mode::kWindow;
    if (argument == "--help" || argument == "--version") {
      options.mode = argument == "--help" ? SignalViewOptions::Mode::kHelp
                                          : SignalViewOptions::Mode::kVersion;
      return options;
    }
    if (argument == "--raw") {
      options.raw = true;
      continue;
    } else if (argument == "--summary") {
      mode = SignalViewOptions::Mode::kSummary;
    } else if (argument == "--json") {
      mode = SignalViewOptions::Mode::kJson;
    } else if (argument == "--report") {
      if (k + 1 >= argc) return std::nullopt;
      mode = SignalViewOptions::Mode::kReport;
      options.reportPath = argv[++k];
    } else if (argument == "--repair") {
      if (k + 1 >= argc) return std::nullopt;
      mode = SignalViewOptions::Mode::kRepair;
      options.repairPath = argv[++k];
    } else if (argument == "--") {
      if (k + 2 != argc || recordingGiven) return std::nullopt;
      options.recording = argv[k + 1];
      recordingGiven = true;
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return std::nullopt;
    } else {
      if (recordingGiven) return std::nullopt;
      options.recording = argument;
      recordingGiven = true;
      continue;
    }
    if (modeGiven) return std::nullopt;
    options.mode = mode;
    modeGiven = true;
  }
  if (options.mode != SignalViewOptions::Mode::kWindow && !recordingGiven) return std::nullopt;
  return options;
}
