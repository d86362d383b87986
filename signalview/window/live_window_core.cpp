#include "signalview/window/live_window_core.h"

#include <cstdio>

#include "signalview/report/report_text.h"

namespace {

constexpr std::chrono::seconds kHintsEvery(3);

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

LiveWindowCore::LiveWindowCore(const ListenSettings& settings) {
  listener_ = std::thread([this, settings] {
    ListenEvents events;
    events.samples = [this](const std::int32_t* samples, std::size_t count) {
      view_.Samples(samples, count);
    };
    events.frame = [this](const Frame& frame, const std::string&) { view_.FrameEnded(frame); };
    events.gap = [this](std::int64_t at, std::int64_t length, const std::string&) {
      view_.Gap(at, length);
    };
    events.notice = [this](const std::string& notice) {
      const std::lock_guard<std::mutex> guard(lock_);
      notices_.push_back(notice);
    };
    events.recording = [this](const std::string& wav, const std::string&) {
      const std::lock_guard<std::mutex> guard(lock_);
      recordingPath_ = wav;
    };
    std::string message;
    if (!Listen(settings, events, [this] { return stop_.load(); }, &message)) {
      const std::lock_guard<std::mutex> guard(lock_);
      failure_ = message;
    }
    ended_ = true;
  });
}

LiveWindowCore::~LiveWindowCore() { Stop(); }

void LiveWindowCore::Stop() {
  stop_ = true;
  if (listener_.joinable()) listener_.join();
  if (hints_.valid()) hints_.wait();
}

std::string LiveWindowCore::recordingPath() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return recordingPath_;
}

bool LiveWindowCore::HintsText(std::string* text) {
  bool ready = false;
  if (hints_.valid() && hints_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    std::string lines;
    for (const Hint& hint : hints_.get()) lines += "\n" + hint.code + ": " + hint.text;
    *text = lines.empty() ? "Hints: none in the last minute" : "Hints of the last minute:" + lines;
    ready = true;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!hints_.valid() && now - hintsAsked_ >= kHintsEvery && !ended_) {
    hintsAsked_ = now;
    const std::int64_t total = view_.samplesSoFar();
    std::vector<std::int32_t> minute = view_.LastMinute();
    const std::int64_t first = total - static_cast<std::int64_t>(minute.size());
    hints_ = std::async(std::launch::async, [minute = std::move(minute), first] {
      return LiveHints(minute, first);
    });
  }
  return ready;
}

std::string LiveWindowCore::StatusText() const {
  std::string failure;
  std::vector<std::string> notices;
  std::string path;
  {
    const std::lock_guard<std::mutex> guard(lock_);
    failure = failure_;
    notices = notices_;
    path = recordingPath_;
  }
  std::string text =
      ended_ ? (failure.empty() ? "Listening has ended" : "Cannot listen: " + failure)
             : "Listening, " + Fixed(static_cast<double>(view_.samplesSoFar()) / kSampleRate, 1) +
                   " s";
  if (!path.empty()) text += "; recording to " + path;
  for (const std::string& notice : notices) text += "\n" + notice;
  return text;
}

std::array<std::string, 6> LiveFrameRow(const Frame& frame, int number) {
  return {std::to_string(number),
          Fixed(static_cast<double>(frame.startSample) / kSampleRate, 3),
          std::to_string(frame.bytes.size()),
          frame.ended ? "END" : "CUT",
          frame.confident ? "confident" : "doubtful",
          HexBytes(frame.bytes)};
}
