#include "signalview/listen/live_recording.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "signalview/analysis/number_text.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/listen/live_platform.h"

namespace {

constexpr std::int64_t kMarkSamples = static_cast<std::int64_t>(kSampleRate);
constexpr std::int64_t kFileSamples = 3600 * kMarkSamples;

}  // namespace

std::string UtcText(std::chrono::system_clock::time_point time, bool forName) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  const std::tm parts = live_platform::UtcParts(seconds);
  char text[40];
  std::strftime(text, sizeof text, forName ? "%Y-%m-%dT%H-%M-%S" : "%Y-%m-%dT%H:%M:%S", &parts);
  if (forName) return std::string(text) + "Z";
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(ms % 1000));
  return text + std::string(fraction);
}

LiveRecording::LiveRecording(std::string folder, std::chrono::system_clock::time_point start)
    : folder_(std::move(folder)), start_(start) {}

LiveRecording::~LiveRecording() { Close(); }

bool LiveRecording::Open(std::string* message) { return OpenPair(0, message); }

bool LiveRecording::OpenPair(std::int64_t firstSample, std::string* message) {
  const auto offset = std::chrono::milliseconds(firstSample * 1000 / kMarkSamples);
  const std::string stem =
      folder_ + "/listen-" +
      UtcText(start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(offset),
              true);
  // A second listening that starts within the same second gets a number.
  for (int k = 1; k < 100 && wavFile_ == nullptr; ++k) {
    const std::string name = k == 1 ? stem : stem + "-" + std::to_string(k);
    std::FILE* wav = std::fopen((name + ".wav").c_str(), "wbx");
    if (wav == nullptr && errno == EEXIST) continue;
    if (wav == nullptr) break;
    std::FILE* log = std::fopen((name + ".jsonl").c_str(), "wbx");
    if (log == nullptr) {
      const int error = errno;
      std::fclose(wav);
      std::remove((name + ".wav").c_str());
      errno = error;
      if (error == EEXIST) continue;
      break;
    }
    wavFile_ = wav;
    logFile_ = log;
    wavPath_ = name + ".wav";
    logPath_ = name + ".jsonl";
  }
  if (wavFile_ == nullptr) {
    *message = "cannot make the recording in " + folder_ + ": " + std::strerror(errno);
    return false;
  }
  wav_ = std::make_unique<WavWriter>(wavFile_, kFileSamples);
  inFile_ = sinceMark_ = 0;
  if (!wav_->MarkWritten()) {
    *message = "cannot write " + wavPath_ + ": " + std::strerror(errno);
    ClosePair();
    return false;
  }
  return true;
}

void LiveRecording::Fail(const char* what) {
  const int error = errno;
  failure_ = Format("the recording stopped at %.1f s: cannot write ",
                    static_cast<double>(written_) / kSampleRate) +
             what + ": " + std::strerror(error != 0 ? error : EIO);
  ClosePair();
}

void LiveRecording::Samples(const std::int32_t* samples, std::size_t count) {
  while (wav_ && count > 0) {
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(count), kFileSamples - inFile_));
    errno = 0;
    if (!wav_->Write(samples, n)) return Fail(wavPath_.c_str());
    samples += n;
    count -= n;
    written_ += static_cast<std::int64_t>(n);
    inFile_ += static_cast<std::int64_t>(n);
    sinceMark_ += static_cast<std::int64_t>(n);
    if (sinceMark_ >= kMarkSamples) {
      sinceMark_ = 0;
      errno = 0;
      if (!wav_->MarkWritten() || !live_platform::SyncToDisk(wavFile_)) {
        return Fail(wavPath_.c_str());
      }
      if (std::fflush(logFile_) != 0 || !live_platform::SyncToDisk(logFile_)) {
        return Fail(logPath_.c_str());
      }
    }
    if (inFile_ == kFileSamples) {
      ClosePair();
      std::string message;
      if (!OpenPair(written_, &message)) failure_ = message;
    }
  }
}

void LiveRecording::Line(const std::string& jsonLine) {
  if (logFile_ == nullptr) return;
  errno = 0;
  if (std::fwrite(jsonLine.data(), 1, jsonLine.size(), logFile_) != jsonLine.size()) {
    Fail(logPath_.c_str());
  }
}

void LiveRecording::ClosePair() {
  if (wav_) {
    if (!wav_->MarkWritten() && failure_.empty()) {
      failure_ = "cannot finish " + wavPath_ + ": " + std::strerror(errno);
    }
    wav_.reset();
  }
  if (wavFile_ != nullptr) std::fclose(wavFile_);
  if (logFile_ != nullptr && std::fclose(logFile_) != 0 && failure_.empty()) {
    failure_ = "cannot finish " + logPath_ + ": " + std::strerror(errno);
  }
  wavFile_ = logFile_ = nullptr;
}

void LiveRecording::Close() { ClosePair(); }
