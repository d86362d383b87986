#pragma once

#include <optional>
#include <string>

struct SignalViewOptions {
  enum class Mode { kWindow, kSummary, kJson, kReport, kRepair, kHelp, kVersion };
  Mode mode = Mode::kWindow;
  bool raw = false;
  std::string recording;   // empty: the window opens without one
  std::string reportPath;  // for kReport
  std::string repairPath;  // for kRepair
};

extern const char kSignalViewUsage[];

// Empty when the arguments make no sense; `error` then says why.
std::optional<SignalViewOptions> ParseSignalViewArguments(int argc, const char* const* argv,
                                                          std::string* error);
