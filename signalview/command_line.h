#pragma once

#include <optional>
#include <string>
#include <vector>

#include "signalview/listen/listen_run.h"

struct SignalViewOptions {
  enum class Mode { kWindow, kSummary, kJson, kReport, kRepair, kListen, kHelp, kVersion };
  Mode mode = Mode::kWindow;
  bool raw = false;
  std::string recording;                // the first recording; empty: the window opens without one
  std::vector<std::string> recordings;  // all of them: --summary and --json take several
  std::string reportPath;               // for kReport
  std::string repairPath;               // for kRepair
  std::string listenSource;             // for kListen, as given
  bool listenJson = false;              // kListen: the frames as JSON Lines, no window
  std::string udpFormat;                // kListen: --udp-format, empty for the default
  std::string listenFolder = ".";       // kListen: where the recording is kept
};

extern const char kSignalViewUsage[];

// Empty when the arguments make no sense; `error` then says why.
std::optional<SignalViewOptions> ParseSignalViewArguments(int argc, const char* const* argv,
                                                          std::string* error);

// What an accepted --listen line asks for.
ListenSettings ListenSettingsOf(const SignalViewOptions& options);
