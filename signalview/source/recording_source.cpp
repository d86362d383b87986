#include "signalview/source/recording_source.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "common/sox_arguments.h"
#include "signalview/source/host.h"
#include "signalview/source/thread_or_here.h"

// SoX reads a name that begins with "-" as an option, one that begins with
// "|" as a shell command and one that begins with a URL scheme as an address
// to fetch: a relative name always starts with "./", so none of them can.
// A name from the root ("/...", on Windows also "C:\..." and "\\server\...")
// stays as it is.
std::string AsFileArgument(const std::string& recording) {
  return std::filesystem::u8path(recording).has_root_path() ? recording : "./" + recording;
}

RecordingSource::~RecordingSource() {
  Cancel();
  if (soxThread_.joinable()) soxThread_.join();
}

bool RecordingSource::Open(const std::string& recording, bool raw,
                           const std::function<void(double)>& progress, std::string* message) {
  raw_ = raw;
  recording_ = recording;
  std::error_code error;
  // Names are UTF-8 on every system.
  const std::filesystem::path path = std::filesystem::u8path(recording);
  if (!std::filesystem::exists(path, error)) {
    *message = "cannot read " + recording + ": no such file";
    return false;
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    *message = "cannot read " + recording + ": not a file";
    return false;
  }
  if (raw) {
    if (samples_.Open(recording)) return true;
    *message = "cannot read " + recording;
    return false;
  }
  const int converted = host::MakeUnnamedFile();
  if (!samples_.Adopt(converted)) {
    if (converted >= 0) close(converted);
    *message = "cannot make a temporary file for the converted samples";
    return false;
  }
  const std::vector<std::string> arguments = SoxArguments(AsFileArgument(recording), "-");
  const auto convert = [this, arguments, converted, progress] {
    try {
      soxSucceeded_ = sox_.Run(arguments, converted, progress, &soxWarnings_, &soxMessage_);
    } catch (const std::bad_alloc&) {
      soxMessage_ = "not enough memory";
    }
    soxEnded_ = true;
  };
  // Without a thread the whole conversion comes first.
  StartOrRunHere(&soxThread_, convert);
  // SoX writes its first samples once it has read the recording's header.
  while (!soxEnded_ && samples_.sampleCount() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    samples_.Refresh();
  }
  return !soxEnded_ || Finish(message);
}

std::int64_t RecordingSource::Available(std::int64_t wanted) {
  if (raw_) return samples_.sampleCount();
  for (;;) {
    const bool ended = soxEnded_;
    samples_.Refresh();
    if (samples_.sampleCount() >= wanted || ended) return samples_.sampleCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool RecordingSource::Finish(std::string* message) {
  if (soxThread_.joinable()) soxThread_.join();
  if (soxSucceeded_) return true;
  *message = "cannot read " + recording_ + " with SoX" +
             (soxMessage_.empty() ? std::string() : ": " + soxMessage_);
  return false;
}
