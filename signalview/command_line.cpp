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

std::optional<SignalViewOptions> ParseSignalViewArguments(int argc, const char* const* argv,
                                                          std::string* error) {
  SignalViewOptions options;
  bool modeGiven = false;
  bool recordingGiven = false;
  const auto refuse = [error](const std::string& reason) {
    *error = reason;
    return std::nullopt;
  };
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
    } else if (argument == "--report" || argument == "--repair") {
      if (k + 1 >= argc) return refuse(argument + " needs a file name");
      const bool report = argument == "--report";
      mode = report ? SignalViewOptions::Mode::kReport : SignalViewOptions::Mode::kRepair;
      (report ? options.reportPath : options.repairPath) = argv[++k];
    } else if (argument == "--") {
      if (recordingGiven) return refuse("one recording at a time");
      if (k + 2 != argc) return refuse("-- takes one recording after it");
      options.recording = argv[k + 1];
      recordingGiven = true;
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return refuse("unknown option: " + argument);
    } else {
      if (recordingGiven) return refuse("one recording at a time");
      options.recording = argument;
      recordingGiven = true;
      continue;
    }
    if (modeGiven) return refuse("one of --summary, --json, --report and --repair at a time");
    options.mode = mode;
    modeGiven = true;
  }
  if (options.mode != SignalViewOptions::Mode::kWindow && !recordingGiven) {
    return refuse("no recording given");
  }
  return options;
}
