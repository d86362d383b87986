#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "signalview/analysis/frame_tracker.h"
#include "signalview/listen/listen_source.h"

struct ListenSettings {
  ListenSource source;
  std::string folder = ".";  // where the recording is kept
};

// What listening tells as it goes, on the thread that listens.
struct ListenEvents {
  // Each frame as it ends, with its line of JSON (as the log has it).
  std::function<void(const Frame&, const std::string& jsonLine)> frame;
  // A stretch of input that never came, with its line of JSON.
  std::function<void(std::int64_t firstSample, std::int64_t missingSamples,
                     const std::string& jsonLine)>
      gap;
  // The samples as they go to the stages (for the window's lanes).
  std::function<void(const std::int32_t* samples, std::size_t count)> samples;
  // What the user should know now (the recording stopped, for one).
  std::function<void(const std::string& message)> notice;
  // The recording's files, once they are made.
  std::function<void(const std::string& wavPath, const std::string& logPath)> recording;
};

// A gap of input is filled with silence up to this long, so that the
// recording keeps its time and no frame runs across a join; the log tells
// the whole length of a longer one.
constexpr double kLongestGapFillS = 5.0;

// Listens until the input ends, fails, or `stop` returns true (asked now
// and then); frames, gaps and samples go to `events` as they come, and the
// recording is kept in the folder. False, with the reason, when the
// source or the recording cannot be opened, or the input failed.
bool Listen(const ListenSettings& settings, const ListenEvents& events,
            const std::function<bool()>& stop, std::string* message);

// The JSON line of a frame heard while listening: its time on the wall
// clock, its place in the recording, its bytes, END or CUT, and whether
// it is confident.
std::string ListenFrameLine(const Frame& frame, std::chrono::system_clock::time_point time);
