#pragma once

#include <functional>
#include <string>

#include "sample_file.h"

// The samples of a recording as the demodulator would get them: a raw file
// as it stands, or any other recording converted by SoX with the options
// Brannock gives it, into a private folder that goes when this goes.
class RecordingSource {
 public:
  RecordingSource() = default;
  ~RecordingSource();
  RecordingSource(const RecordingSource&) = delete;
  RecordingSource& operator=(const RecordingSource&) = delete;

  // False, with the reason in `message`, when the recording cannot be read.
  bool Open(const std::string& recording, bool raw, const std::function<void(double)>& progress,
            std::string* message);

  SampleFile& samples() { return samples_; }
  bool raw() const { return raw_; }

 private:
  SampleFile samples_;
  std::string privateFolder_;
  bool raw_ = false;
};

// SoX's arguments for converting `recording` into `target`.
std::vector<std::string> SoxArguments(const std::string& recording, const std::string& target);
