#include "signalview/listen/listen_console.h"

#include <cstdio>

#include "common/standard_streams.h"
#include "signalview/listen/live_platform.h"

int ListenToConsole(const ListenSettings& settings) {
  constexpr int kCannotRead = 2;
  live_platform::StopOnSignals();
  const auto line = [](const std::string& text) {
    WriteStandardOutput(text);
    std::fflush(stdout);
  };
  ListenEvents events;
  events.frame = [&line](const Frame&, const std::string& text) { line(text); };
  events.gap = [&line](std::int64_t, std::int64_t, const std::string& text) { line(text); };
  events.notice = [](const std::string& message) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
  };
  events.recording = [](const std::string& wav, const std::string& log) {
    std::fprintf(stderr, "SignalView: recording to %s, frames to %s\n", wav.c_str(), log.c_str());
  };
  std::string message;
  if (!Listen(settings, events, live_platform::StopAsked, &message)) {
    std::fprintf(stderr, "SignalView: %s\n", message.c_str());
    return kCannotRead;
  }
  return 0;
}
