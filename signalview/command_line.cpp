#include "signalview/command_line.h"

#include "signalview/listen/listen_source.h"

const char kSignalViewUsage[] =
    "usage: SignalView [--raw] [RECORDING]                 open the window\n"
    "       SignalView [--raw] --summary RECORDING...      diagnostics and frames as text\n"
    "       SignalView [--raw] --json RECORDING...         the same as one JSON object each\n"
    "       SignalView [--raw] --report OUT.png RECORDING  a picture of it\n"
    "       SignalView [--raw] --repair OUT.wav RECORDING  write a corrected recording that\n"
    "                                                      gives more frames, if one does\n"
    "       SignalView --listen SOURCE [--json] [--folder DIR] [--udp-format FORMAT]\n"
    "                                                      decode as it comes, in the live\n"
    "                                                      window or as JSON Lines; keep\n"
    "                                                      the recording in DIR\n"
    "       SignalView --help | --version\n"
    "\n"
    "RECORDING is any file SoX can read; with --raw, a raw sample file as the\n"
    "Demodulator reads it (signed 32-bit little-endian, 48000 samples a second).\n"
    "SOURCE is - (raw samples on standard input), udp:[ADDRESS:]PORT (datagrams,\n"
    "on 127.0.0.1 unless ADDRESS is given), default or a device of the audio input\n"
    "(DRIVER:DEVICE names SoX's driver, such as alsa:hw:1). FORMAT is\n"
    "[rtp+]ENCODING[:RATE[:CHANNELS]], ENCODING s16le, s16be, s32le or f32le;\n"
    "s16le:48000:1 unless given.\n";

std::optional<SignalViewOptions> ParseSignalViewArguments(int argc, const char* const* argv,
                                                          std::string* error) {
  SignalViewOptions options;
  bool modeGiven = false;
  bool jsonGiven = false;
  bool udpFormatGiven = false;
  bool folderGiven = false;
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
      jsonGiven = true;
      // With --listen it tells how to show the frames, not what to do.
      if (options.mode == SignalViewOptions::Mode::kListen) continue;
      mode = SignalViewOptions::Mode::kJson;
    } else if (argument == "--report" || argument == "--repair" || argument == "--listen") {
      if (k + 1 >= argc) {
        return refuse(argument + (argument == "--listen" ? " needs a source" : " needs a file name"));
      }
      const std::string value = argv[++k];
      if (argument == "--report") {
        mode = SignalViewOptions::Mode::kReport;
        options.reportPath = value;
      } else if (argument == "--repair") {
        mode = SignalViewOptions::Mode::kRepair;
        options.repairPath = value;
      } else {
        mode = SignalViewOptions::Mode::kListen;
        options.listenSource = value;
        if (options.mode == SignalViewOptions::Mode::kJson) modeGiven = false;
      }
    } else if (argument == "--udp-format" || argument == "--folder") {
      if (k + 1 >= argc) return refuse(argument + " needs a value");
      bool& given = argument == "--folder" ? folderGiven : udpFormatGiven;
      if (given) return refuse(argument + " twice");
      given = true;
      (argument == "--folder" ? options.listenFolder : options.udpFormat) = argv[++k];
      continue;
    } else if (argument == "--") {
      for (int r = k + 1; r < argc; ++r) options.recordings.push_back(argv[r]);
      if (k + 1 == argc) return refuse("-- takes the recordings after it");
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return refuse("unknown option: " + argument);
    } else {
      options.recordings.push_back(argument);
      continue;
    }
    if (modeGiven) {
      return refuse("one of --summary, --json, --report, --repair and --listen at a time");
    }
    options.mode = mode;
    modeGiven = true;
  }
  using Mode = SignalViewOptions::Mode;
  if (options.mode == Mode::kListen) {
    options.listenJson = jsonGiven;
    if (!options.recordings.empty()) return refuse("--listen takes no recording");
    if (options.raw) return refuse("--raw does not go with --listen: - reads raw samples");
    std::string reason;
    const std::optional<ListenSource> source = ParseListenSource(options.listenSource, &reason);
    if (!source) return refuse(reason);
    if (udpFormatGiven && source->kind != ListenSource::Kind::kUdp) {
      return refuse("--udp-format goes with a udp: source only");
    }
    if (udpFormatGiven && !ParseDatagramLayout(options.udpFormat, &reason)) return refuse(reason);
    return options;
  }
  if (udpFormatGiven || folderGiven) return refuse("--udp-format and --folder go with --listen");
  if (options.recordings.size() > 1 && options.mode != Mode::kSummary &&
      options.mode != Mode::kJson) {
    return refuse("one recording at a time");
  }
  if (options.mode != Mode::kWindow && options.recordings.empty()) {
    return refuse("no recording given");
  }
  if (!options.recordings.empty()) options.recording = options.recordings.front();
  return options;
}

ListenSettings ListenSettingsOf(const SignalViewOptions& options) {
  std::string error;
  ListenSettings settings{*ParseListenSource(options.listenSource, &error), options.listenFolder};
  if (!options.udpFormat.empty()) {
    settings.source.layout = *ParseDatagramLayout(options.udpFormat, &error);
  }
  return settings;
}
