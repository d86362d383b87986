#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "signalview/source/host.h"
#include "signalview/source/sample_file.h"

// The samples of a recording as the demodulator would get them: a raw file
// as it stands, or any other recording converted by SoX with the options
// Brannock gives it. SoX's samples are kept in a file without a name, which
// the system frees however the program ends. SoX runs on a thread of its
// own, so that the samples can be read while it writes them; Cancel, or the
// end of the source, ends it early.
class RecordingSource {
 public:
  RecordingSource() = default;
  ~RecordingSource();
  RecordingSource(const RecordingSource&) = delete;
  RecordingSource& operator=(const RecordingSource&) = delete;

  // False, with the reason in `message`, when the recording cannot be read.
  // `progress` gets SoX's share done, on SoX's thread.
  bool Open(const std::string& recording, bool raw, const std::function<void(double)>& progress,
            std::string* message);

  // How many samples there are once at least `wanted` are (fewer only when
  // SoX has ended): the pass's SamplesAvailable.
  std::int64_t Available(std::int64_t wanted);

  // Waits for SoX; false, with the reason, when it failed, and then the
  // samples read so far are not the recording's.
  bool Finish(std::string* message);

  // From any thread: ends SoX if it still converts; Available and Finish
  // then return at once, Finish with a failure.
  void Cancel() { sox_.End(); }

  SampleFile& samples() { return samples_; }
  const SampleFile& samples() const { return samples_; }
  bool raw() const { return raw_; }
  const std::string& recording() const { return recording_; }

  // What SoX warned of while it converted (a file cut short, for one), each
  // line without its "sox WARN "; complete once Finish has returned, and
  // empty for a raw file.
  const std::vector<std::string>& soxWarnings() const { return soxWarnings_; }

 private:
  SampleFile samples_;
  std::string recording_;
  bool raw_ = false;
  host::SoxRun sox_;
  std::thread soxThread_;
  std::atomic<bool> soxEnded_{false};
  bool soxSucceeded_ = true;
  std::string soxMessage_;
  std::vector<std::string> soxWarnings_;
};

// The recording's name as SoX's argument: one that begins with "-" would
// read as an option, and "./" keeps it a file.
std::string AsFileArgument(const std::string& recording);
