#include <atomic>
#include <thread>

#include "signalview/listen/live_platform.h"
#include "signalview/source/host.h"

namespace live_platform {

namespace {

// SoX runs on a thread of its own and writes into a pipe that Read reads.
class SoxInput final : public LiveInput {
 public:
  SoxInput(const std::vector<std::string>& arguments, int readEnd, int writeEnd)
      : readEnd_(readEnd), writeEnd_(writeEnd) {
    thread_ = std::thread([this, arguments] {
      std::vector<std::string> warnings;
      succeeded_ = sox_.Run(arguments, writeEnd_, {}, &warnings, &soxMessage_);
      done_ = true;
      ClosePipe(writeEnd_);  // Read then finds the end of the stream
    });
  }

  ~SoxInput() override {
    sox_.End();
    // SoX's thread may wait on a full pipe: it is emptied until it is done.
    std::vector<std::uint8_t> thrownAway;
    std::string message;
    while (!done_) {
      thrownAway.clear();
      ReadPipe(readEnd_, 10, &thrownAway, &message);
    }
    if (thread_.joinable()) thread_.join();
    ClosePipe(readEnd_);
  }

  Got Read(int waitMs, std::vector<std::uint8_t>* bytes, std::string* message) override {
    const Got got = ReadPipe(readEnd_, waitMs, bytes, message);
    if (got != Got::kEnded) return got;
    if (thread_.joinable()) thread_.join();
    // Ctrl+C in a terminal or a console reaches SoX too, which then ends as
    // it likes.
    if (succeeded_ || StopAsked()) return Got::kEnded;
    *message = soxMessage_.empty() ? "SoX failed" : soxMessage_;
    return Got::kFailed;
  }

 private:
  host::SoxRun sox_;
  int readEnd_;
  int writeEnd_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  bool succeeded_ = false;
  std::string soxMessage_;
};

}  // namespace

std::unique_ptr<LiveInput> OpenSox(const std::vector<std::string>& arguments,
                                   std::string* message) {
  PrepareAudioInput();
  int readEnd = -1;
  int writeEnd = -1;
  if (!OpenPipe(&readEnd, &writeEnd, message)) return nullptr;
  return std::make_unique<SoxInput>(arguments, readEnd, writeEnd);
}

}  // namespace live_platform
