#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "signalview/listen/listen_run.h"
#include "signalview/listen/live_view.h"

// What a live window does without a toolkit: listening on a thread of its
// own into the ring that the lanes draw, the frames as they end, the hints
// of the last minute one pass at a time, and the status line. Each form of
// the window asks it on a timer and shows what it says.
class LiveWindowCore {
 public:
  // A frame is in the list well within 100 ms of its END: the window looks
  // this often, and listening hands a frame on in the block that ends it.
  static constexpr int kTickMs = 40;
  // The lanes are drawn again five times a second.
  static constexpr int kTicksPerPicture = 5;
  static constexpr std::int64_t kSecondsShown = 10;

  explicit LiveWindowCore(const ListenSettings& settings);
  ~LiveWindowCore();
  LiveWindowCore(const LiveWindowCore&) = delete;
  LiveWindowCore& operator=(const LiveWindowCore&) = delete;

  const LiveView& view() const { return view_; }
  bool ended() const { return ended_; }
  // Ends listening and waits for it, and for a pass of the hints.
  void Stop();

  // The recording's WAV file, once it is made.
  std::string recordingPath() const;
  // Frames ended since the last call, in order.
  std::vector<Frame> NewFrames() { return view_.NewFrames(); }
  // Whether the lanes are due again on this tick, the window not paused.
  bool PictureDue(bool paused) { return !paused && ++ticks_ % kTicksPerPicture == 0; }
  // The hints' text once a pass has ended (true), and the next pass
  // started when it is due: a pass over a minute takes 70 to 130 ms, so
  // one every few seconds keeps the window's share of a core within a few
  // per cent.
  bool HintsText(std::string* text);
  // Listening or ended, how long, where the recording goes, and what the
  // user should know, one a line.
  std::string StatusText() const;

 private:
  LiveView view_;
  std::thread listener_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  std::string recordingPath_;  // set on the listening thread before the first sample
  std::string failure_;        // why listening failed, once it has ended
  std::vector<std::string> notices_;
  mutable std::mutex lock_;    // guards the three above
  std::future<std::vector<Hint>> hints_;
  std::chrono::steady_clock::time_point hintsAsked_;
  int ticks_ = 0;
};

// The live frame list's columns, and a frame's row there (`number` from 1).
constexpr std::array<const char*, 6> kLiveFrameColumns = {"#", "time", "length", "end", "trust",
                                                          "bytes"};
constexpr std::size_t kLiveTrustColumn = 4;
std::array<std::string, 6> LiveFrameRow(const Frame& frame, int number);
// Whether the row's trust is shown in the colour of a doubtful frame.
inline bool LiveFrameDoubtful(const Frame& frame) { return !(frame.ended && frame.confident); }
