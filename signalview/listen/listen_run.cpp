#include "signalview/listen/listen_run.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "demodulator/stages/block.h"
#include "signalview/analysis/number_text.h"
#include "signalview/analysis/recording_pass.h"
#include "signalview/listen/datagram_samples.h"
#include "signalview/listen/gap_clock.h"
#include "signalview/listen/live_decoder.h"
#include "signalview/listen/live_platform.h"
#include "signalview/listen/live_recording.h"
#include "signalview/report/report_text.h"

namespace {

// How long a read waits before the run looks whether it is to stop, and
// gives out datagrams held back for one that has not come.
constexpr int kWaitMs = 100;
// A shortfall against the wall clock that buffers on the way never make:
// pulseaudio and ALSA deliver within a few hundred milliseconds.
constexpr double kClockToleranceS = 1.0;
// At the end, at most this much of what a source still holds is taken: a
// source that never pauses would otherwise keep it going.
constexpr std::size_t kDrainBytes = 16 << 20;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::chrono::system_clock::duration SampleDuration(std::int64_t samples) {
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(static_cast<double>(samples) / kSampleRate));
}

class Run final : public LiveSamplesOut {
 public:
  Run(const ListenSettings& settings, const ListenEvents& events)
      : events_(events),
        start_(std::chrono::system_clock::now()),
        recording_(settings.folder, start_),
        decoder_([this](const Frame& frame) { FrameEnded(frame); }) {
    const ListenSource& source = settings.source;
    if (source.kind == ListenSource::Kind::kUdp) {
      datagrams_ = std::make_unique<DatagramSamples>(source.layout);
    }
    // Without sequence numbers, only the clock shows what was lost.
    if (source.kind == ListenSource::Kind::kAudioDevice ||
        (source.kind == ListenSource::Kind::kUdp && !source.layout.rtp)) {
      clock_.emplace(kClockToleranceS);
    }
  }

  bool Open(std::string* message) {
    if (!recording_.Open(message)) return false;
    if (events_.recording) events_.recording(recording_.wavPath(), recording_.logPath());
    return true;
  }

  // Bytes as the input gave them.
  void Input(const std::vector<std::uint8_t>& bytes) {
    if (datagrams_) {
      datagrams_->Add(bytes.data(), bytes.size(), *this);
      return;
    }
    stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    const std::size_t count = stream_.size() / 4;
    converted_.resize(count);
    for (std::size_t k = 0; k < count; ++k) converted_[k] = RawSample(stream_.data() + 4 * k);
    stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(4 * count));
    Samples(converted_.data(), count);
  }

  // Nothing came for a while: datagrams held back go out.
  void Quiet() {
    if (datagrams_) datagrams_->Flush(*this, false);
  }

  void End() {
    if (datagrams_) datagrams_->Flush(*this, true);
    decoder_.Finish();
    recording_.Close();
    TellFailure();
  }

  void Samples(const std::int32_t* samples, std::size_t count) override {
    Take(samples, count);
    if (clock_) {
      const std::int64_t missing =
          clock_->Arrived(SteadySeconds(), static_cast<std::int64_t>(count));
      if (missing > 0) Gap(missing);
    }
  }

  void Gap(std::int64_t missing) override {
    const std::int64_t at = decoder_.samplesTaken();
    const std::string line =
        "{\"time\": \"" + UtcText(WallTime(at), false) + "\", " +
        Format("\"gap_start_s\": %.6f, \"gap_s\": %.6f}\n", static_cast<double>(at) / kSampleRate,
               static_cast<double>(missing) / kSampleRate);
    recording_.Line(line);
    if (events_.gap) events_.gap(at, missing, line);
    const std::int64_t fill = std::min<std::int64_t>(
        missing, static_cast<std::int64_t>(kLongestGapFillS * kSampleRate));
    const std::vector<std::int32_t> silence(kBlockSamples, 0);
    for (std::int64_t left = fill; left > 0;) {
      const std::size_t n = static_cast<std::size_t>(
          std::min<std::int64_t>(left, static_cast<std::int64_t>(kBlockSamples)));
      Take(silence.data(), n);
      left -= static_cast<std::int64_t>(n);
    }
    unfilled_ += missing - fill;
  }

 private:
  std::chrono::system_clock::time_point WallTime(std::int64_t sample) const {
    return start_ + SampleDuration(sample + unfilled_);
  }

  void Take(const std::int32_t* samples, std::size_t count) {
    recording_.Samples(samples, count);
    TellFailure();
    if (events_.samples) events_.samples(samples, count);
    decoder_.Add(samples, count);
  }

  void FrameEnded(const Frame& frame) {
    const std::string line = ListenFrameLine(frame, WallTime(frame.startSample));
    recording_.Line(line);
    if (events_.frame) events_.frame(frame, line);
  }

  void TellFailure() {
    if (told_ || recording_.failure().empty()) return;
    told_ = true;
    if (events_.notice) events_.notice(recording_.failure() + "; the frames still come");
  }

  const ListenEvents& events_;
  std::chrono::system_clock::time_point start_;
  LiveRecording recording_;
  LiveDecoder decoder_;
  std::unique_ptr<DatagramSamples> datagrams_;
  std::optional<GapClock> clock_;
  std::vector<std::uint8_t> stream_;  // a sample's bytes split between reads
  std::vector<std::int32_t> converted_;
  std::int64_t unfilled_ = 0;  // samples of long gaps left out of the recording
  bool told_ = false;
};

std::unique_ptr<live_platform::LiveInput> OpenInput(const ListenSource& source,
                                                    std::string* message) {
  switch (source.kind) {
    case ListenSource::Kind::kStandardInput:
      return live_platform::OpenStandardInput();
    case ListenSource::Kind::kUdp:
      return live_platform::OpenUdp(source.address, source.port, message);
    case ListenSource::Kind::kAudioDevice:
      return live_platform::OpenSox(
          AudioDeviceSoxArguments(source, live_platform::DefaultAudioDriver()), message);
  }
  return nullptr;
}

}  // namespace

std::string ListenFrameLine(const Frame& frame, std::chrono::system_clock::time_point time) {
  return "{\"time\": \"" + UtcText(time, false) + "\", " + FrameFields(frame) +
         ", \"confident\": " + (frame.confident ? "true" : "false") + "}\n";
}

bool Listen(const ListenSettings& settings, const ListenEvents& events,
            const std::function<bool()>& stop, std::string* message) {
  const std::unique_ptr<live_platform::LiveInput> input = OpenInput(settings.source, message);
  if (!input) return false;
  Run run(settings, events);
  if (!run.Open(message)) return false;
  std::vector<std::uint8_t> bytes;
  bool failed = false;
  bool ended = false;
  while (!stop()) {
    bytes.clear();
    const live_platform::LiveInput::Got got = input->Read(kWaitMs, &bytes, message);
    if (got == live_platform::LiveInput::Got::kData) {
      run.Input(bytes);
    } else if (got == live_platform::LiveInput::Got::kNothingYet) {
      run.Quiet();
    } else {
      failed = got == live_platform::LiveInput::Got::kFailed;
      ended = true;
      break;
    }
  }
  // What the input holds already is taken before the end: the samples
  // sent before Ctrl+C are the recording's.
  for (std::size_t taken = 0; !ended && taken < kDrainBytes; taken += bytes.size()) {
    bytes.clear();
    const live_platform::LiveInput::Got got = input->Read(0, &bytes, message);
    if (got != live_platform::LiveInput::Got::kData) {
      failed = got == live_platform::LiveInput::Got::kFailed;
      break;
    }
    run.Input(bytes);
  }
  run.End();
  return !failed;
}
