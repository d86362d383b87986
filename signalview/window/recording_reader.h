#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "signalview/analysis/diagnostics.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/analysis/waterfall.h"
#include "signalview/source/recording_source.h"

// A recording as the worker leaves it: its source, the pass, the waterfall
// and the diagnostics, or the message why it could not be read (then
// `analysis` is empty).
struct ReadRecording {
  std::unique_ptr<RecordingSource> source = std::make_unique<RecordingSource>();
  std::unique_ptr<RecordingAnalysis> analysis;
  std::unique_ptr<Waterfall> waterfall;
  Diagnostics diagnostics;
  std::string message;
};

// Reads one recording at a time on a worker thread: SoX, the pass and
// SoX's description of the file, then the diagnostics, while the window
// goes on. The window learns of it through `changed`, which the worker
// calls as the share done grows and once at the end; the window passes it
// on to its own thread and there takes what is done.
class RecordingReader {
 public:
  RecordingReader() = default;
  ~RecordingReader() { Stop(); }
  RecordingReader(const RecordingReader&) = delete;
  RecordingReader& operator=(const RecordingReader&) = delete;

  // Starts reading `recording` (UTF-8); one still being read is given up.
  void Start(const std::string& recording, bool raw, std::function<void()> changed);

  // Gives up the recording being read: its SoX is ended, its folder removed.
  void Stop();

  bool reading() const { return current_ != nullptr; }

  // The share of the recording read, 0 to 1.
  double progress() const { return progress_; }

  // On the window's thread: the recording read once the worker is done
  // with it (then reading() is false), else nothing.
  std::unique_ptr<ReadRecording> TakeFinished();

 private:
  struct Reading {
    ReadRecording read;
    std::atomic<bool> done{false};
  };

  std::shared_ptr<Reading> current_;
  std::atomic<bool> stop_{false};
  std::atomic<double> progress_{0};
  std::thread worker_;
};
