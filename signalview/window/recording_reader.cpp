#include "signalview/window/recording_reader.h"

#include <utility>

#include "signalview/analysis/recording_facts.h"
#include "signalview/repair/stretch_experiment.h"

void RecordingReader::Start(const std::string& recording, bool raw, std::function<void()> changed) {
  Stop();
  progress_ = 0;
  auto reading = std::make_shared<Reading>();
  current_ = reading;
  worker_ = std::thread([this, reading, recording, raw, changed = std::move(changed)] {
    ReadRecording& read = reading->read;
    // The pass follows SoX as it writes, so SoX's progress is the whole's.
    const auto report = [this, &changed](double fraction) {
      progress_ = fraction;
      changed();
    };
    RecordingSource& source = *read.source;
    if (source.Open(recording, raw, report, &read.message)) {
      AnalysedRecording analysed = AnalyseWithWaterfall(
          source.samples(),
          [&](double done) {
            if (raw) report(done);
            return !stop_;
          },
          [&source](std::int64_t wanted) { return source.Available(wanted); }, stop_);
      if (source.Finish(&read.message) && !stop_) {
        read.analysis = std::make_unique<RecordingAnalysis>(std::move(analysed.analysis));
        read.waterfall = std::make_unique<Waterfall>(std::move(analysed.waterfall));
        // SoX describes the file here too: it may take as long as a pass;
        // and the causes' corrections are tried on the samples read, as
        // the console modes do, so the window names the same causes.
        const StretchExperiment experiment(source.samples());
        read.diagnostics =
            Diagnose(*read.analysis, GatherFacts(source, *read.analysis), &experiment);
      }
    }
    reading->done = true;
    changed();
  });
}

void RecordingReader::Stop() {
  stop_ = true;
  if (current_) current_->read.source->Cancel();
  if (worker_.joinable()) worker_.join();
  stop_ = false;
  current_.reset();
}

std::unique_ptr<ReadRecording> RecordingReader::TakeFinished() {
  if (!current_ || !current_->done) return nullptr;
  if (worker_.joinable()) worker_.join();
  auto read = std::make_unique<ReadRecording>(std::move(current_->read));
  current_.reset();
  return read;
}
