#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "signalview/repair/wav_writer.h"

// The recording kept while listening: the samples as a WAV file in the
// listening folder, named from the time its first sample came, and the
// frames and gaps as JSON Lines in a file of the same name beside it. The
// header is rewritten, and both are handed to the disk, at every second of
// samples, so that a crash or a power loss leaves a valid file that lacks
// at most that second. A new pair begins every hour, which keeps each WAV
// file far below its format's 4 GiB. A write that fails (a full disk)
// stops the recording and the log; `failure` then says why, once.
class LiveRecording {
 public:
  LiveRecording(std::string folder, std::chrono::system_clock::time_point start);
  ~LiveRecording();
  LiveRecording(const LiveRecording&) = delete;
  LiveRecording& operator=(const LiveRecording&) = delete;

  // False, with the reason, when the first files cannot be made.
  bool Open(std::string* message);

  void Samples(const std::int32_t* samples, std::size_t count);
  void Line(const std::string& jsonLine);

  // Writes the sizes, closes both; the recording is whole from here.
  void Close();

  // The WAV file being written, or the last one.
  const std::string& wavPath() const { return wavPath_; }
  const std::string& logPath() const { return logPath_; }
  // Once a write has failed: why, with the time into the listening.
  const std::string& failure() const { return failure_; }

 private:
  bool OpenPair(std::int64_t firstSample, std::string* message);
  void ClosePair();
  void Fail(const char* what);

  std::string folder_;
  std::chrono::system_clock::time_point start_;
  std::string wavPath_;
  std::string logPath_;
  std::FILE* wavFile_ = nullptr;
  std::FILE* logFile_ = nullptr;
  std::unique_ptr<WavWriter> wav_;
  std::int64_t written_ = 0;      // samples in all files so far
  std::int64_t inFile_ = 0;       // samples in the current file
  std::int64_t sinceMark_ = 0;    // samples since the header was last written
  std::string failure_;
};

// The wall-clock time as ISO 8601 in UTC to the millisecond, for names
// ("2027-01-02T14-33-18Z" with `forName`) and for the frames' log.
std::string UtcText(std::chrono::system_clock::time_point time, bool forName);
